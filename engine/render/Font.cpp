#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A font file's contents, shared by every Font that loads the file while one of them holds it
// (the render system's font and the interface's measuring font open the same files).
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::filesystem::file_time_type written;
};

std::shared_ptr<const FileBytes> ReadFileBytes(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > static_cast<uintmax_t>(std::numeric_limits<int>::max())) return nullptr;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return nullptr;

  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const FileBytes>> files;
  std::lock_guard<std::mutex> lock(mutex);
  std::weak_ptr<const FileBytes>& slot = files[path];
  if (auto held = slot.lock(); held && held->size == size && held->written == written) return held;

  auto bytes = std::make_shared<FileBytes>();
  bytes->data = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
  bytes->size = static_cast<size_t>(size);
  bytes->written = written;
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(bytes->data.get()), static_cast<std::streamsize>(size))) return nullptr;
  slot = bytes;
  return bytes;
}

}  // namespace

// Each style's file is read once and kept in memory; faces are made from those bytes. A few
// faces per style stay open; a size that is not among them is set on the least recently used one.
struct Font::Impl {
  static constexpr int kFacesPerStyle = 6;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    uint64_t lastUsed = 0;
  };
  std::string paths[4];
  // File contents; a style without its own file uses the regular bytes.
  std::shared_ptr<const FileBytes> bytes[4];
  Face faces[4][kFacesPerStyle];
  std::map<std::pair<int, int>, FontMetrics> metrics;  // (style, size)
  uint64_t clock = 0;
  bool ttfInit = false;

  // Reads the four files (each path once, shared when styles fall back to the same file).
  void ReadAll() {
    for (int s = 0; s < 4; ++s) {
      bytes[s] = ReadFileBytes(paths[s]);
      if (!bytes[s] && s != 0) bytes[s] = bytes[0];
    }
  }

  TTF_Font* Open(int s, int size) {
    const FileBytes* b = bytes[s] ? bytes[s].get() : bytes[0].get();
    if (!b) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(b->data.get(), static_cast<int>(b->size));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!f && s != 0) return Open(0, size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
  }

  TTF_Font* Get(FontStyle style, int size) {
    const int s = static_cast<int>(style);
    Face* slot = nullptr;
    for (Face& f : faces[s]) {
      if (f.font && f.size == size) {
        f.lastUsed = ++clock;
        return f.font;
      }
      if (!slot || !f.font || (slot->font && f.lastUsed < slot->lastUsed)) slot = &f;
    }
    if (slot->font) {
      if (TTF_SetFontSize(slot->font, size) != 0) {
        TTF_CloseFont(slot->font);
        slot->font = nullptr;
      }
    }
    if (!slot->font) slot->font = Open(s, size);
    slot->size = slot->font ? size : 0;
    slot->lastUsed = ++clock;
    return slot->font;
  }

  const FontMetrics* Metrics(FontStyle style, int size) {
    auto key = std::make_pair(static_cast<int>(style), size);
    auto it = metrics.find(key);
    if (it != metrics.end()) return &it->second;
    TTF_Font* f = Get(style, size);
    if (!f) return nullptr;
    FontMetrics m{static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
                  static_cast<float>(TTF_FontLineSkip(f))};
    return &metrics.emplace(key, m).first->second;
  }

  int openFaces() const {
    int n = 0;
    for (const auto& style : faces)
      for (const Face& f : style) n += f.font != nullptr;
    return n;
  }

  void CloseAll() {
    for (auto& style : faces)
      for (Face& f : style) {
        if (f.font) TTF_CloseFont(f.font);
        f = {};
      }
    metrics.clear();
  }
};

namespace {

int ClampSize(int px) { return std::clamp(px, 1, Font::kMaxPixelSize); }

int CountCodepoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}

Font::~Font() {
  // Cached textures belong to their renderers (which may be gone by now); ClearCache frees them earlier.
  cache_.clear();
  impl_->CloseAll();
  if (impl_->ttfInit) TTF_Quit();
}

bool Font::Load(const std::string& regular, const std::string& bold, const std::string& italic,
                const std::string& boldItalic) {
  impl_->CloseAll();
  ClearCache();
  loaded_ = false;
  if (!std::filesystem::exists(regular)) {
    Log::Warning("Font: no font file at " + regular + "; text is measured with fixed advances and not drawn");
    return false;
  }
  if (!impl_->ttfInit) {
    if (TTF_Init() != 0) {
      Log::Warning(std::string("Font: SDL_ttf failed to start: ") + TTF_GetError());
      return false;
    }
    impl_->ttfInit = true;
  }
  impl_->paths[0] = regular;
  impl_->paths[1] = std::filesystem::exists(bold) ? bold : regular;
  impl_->paths[2] = std::filesystem::exists(italic) ? italic : regular;
  impl_->paths[3] = std::filesystem::exists(boldItalic) ? boldItalic : impl_->paths[1];
  impl_->ReadAll();
  loaded_ = impl_->Get(FontStyle::Regular, 16) != nullptr;
  if (!loaded_) Log::Warning(std::string("Font: cannot open ") + regular + ": " + TTF_GetError());
  return loaded_;
}

bool Font::LoadDefault() {
  std::string dir = "/usr/share/fonts/truetype/dejavu";
  if (const char* env = std::getenv("FENNICK_FONT_DIR"); env && *env) dir = env;
  return Load(dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf", dir + "/DejaVuSans-Oblique.ttf",
              dir + "/DejaVuSans-BoldOblique.ttf");
}

FontMetrics Font::Metrics(int pixelSize, FontStyle style) {
  int size = ClampSize(pixelSize);
  if (loaded_)
    if (const FontMetrics* m = impl_->Metrics(style, size)) return *m;
  float s = static_cast<float>(size);
  return {std::round(s * 0.93f), std::round(s * 0.24f), std::round(s * 1.17f)};
}

Vector2 Font::MeasureText(std::string_view utf8, int pixelSize, FontStyle style) {
  int size = ClampSize(pixelSize);
  if (loaded_)
    if (TTF_Font* f = impl_->Get(style, size)) {
      int w = 0, h = TTF_FontHeight(f);
      if (!utf8.empty()) {
        std::string s(utf8);
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = 0;
      }
      return {static_cast<float>(w), static_cast<float>(h)};
    }
  float s = static_cast<float>(size);
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
  return {std::round(CountCodepoints(utf8) * s * (bold ? 0.62f : 0.56f)), std::round(s * 1.17f)};
}

TextureId Font::RenderText(Renderer& renderer, std::string_view utf8, int pixelSize, FontStyle style) {
  if (utf8.empty()) return 0;
  int size = ClampSize(pixelSize);
  auto it = cache_.find(KeyView{utf8, size, static_cast<int>(style)});
  if (it != cache_.end() && it->second.renderer == &renderer) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (it != cache_.end()) {
    cache_.erase(it);  // made for another renderer, which is gone or not ours to touch
    ++epoch_;
  }
  TextureId id = 0;
  if (!renderer.hasPixels() || !loaded_) {
    Vector2 m = MeasureText(utf8, size, style);
    if (m.x >= 1 && m.y >= 1) id = renderer.CreateTexture(static_cast<int>(m.x), static_cast<int>(m.y), nullptr);
  } else {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (RasterizeText(utf8, size, style, Color::white(), px, w, h)) id = renderer.CreateTexture(w, h, px.data());
  }
  if (id) cache_[Key{std::string(utf8), size, static_cast<int>(style)}] = {id, &renderer, frame_};
  return id;
}

Font::DrawnText Font::RenderText(Renderer& renderer, std::string_view utf8, int pixelSize, FontStyle style,
                                 TextTicket& ticket) {
  const int size = ClampSize(pixelSize);
  if (ticket.entry && ticket.font == this && ticket.epoch == epoch_ && ticket.renderer == &renderer &&
      ticket.size == size && ticket.style == static_cast<int>(style)) {
    // No entry has left the cache since: the ticket's node is still the text's.
    static_cast<Entry*>(ticket.entry)->lastUsed = frame_;
    return {ticket.texture, ticket.info, ticket.ascent};
  }
  ticket = {};
  DrawnText out;
  out.texture = RenderText(renderer, utf8, size, style);
  if (!out.texture) return out;
  out.info = renderer.GetTextureInfo(out.texture);
  out.ascent = Metrics(size, style).ascent;
  auto it = cache_.find(KeyView{utf8, size, static_cast<int>(style)});
  if (it != cache_.end() && it->second.texture == out.texture && it->second.renderer == &renderer)
    ticket = {&it->second, this, &renderer, epoch_, size, static_cast<int>(style), out.texture, out.info, out.ascent};
  return out;
}

bool Font::RasterizeText(std::string_view utf8, int pixelSize, FontStyle style, Color color, std::vector<uint8_t>& out,
                         int& width, int& height) {
  width = height = 0;
  out.clear();
  if (!loaded_ || utf8.empty()) return false;
  TTF_Font* f = impl_->Get(style, ClampSize(pixelSize));
  if (!f) return false;
  std::string text(utf8);
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
  if (!glyphs) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return false;
  width = rgba->w;
  height = rgba->h;
  const size_t row = static_cast<size_t>(width) * 4;
  out.resize(row * static_cast<size_t>(height));
  SDL_LockSurface(rgba);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * row,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return width > 0 && height > 0;
}

void Font::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      it->second.renderer->DestroyTexture(it->second.texture);
      it = cache_.erase(it);
      ++epoch_;
    } else {
      ++it;
    }
  }
}

int Font::openFaces() const { return impl_->openFaces(); }

void Font::ClearCache() {
  for (auto& [k, e] : cache_)
    if (e.renderer) e.renderer->DestroyTexture(e.texture);
  cache_.clear();
  ++epoch_;
}

}  // namespace engine
