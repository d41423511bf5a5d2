#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A font file's bytes, read once per process: each size opens a face over them, and glyphs load
// from memory instead of seeking in the file.
const std::vector<char>* FileBytes(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<std::vector<char>>> files;
  std::lock_guard lock(mutex);
  auto& bytes = files[path];
  if (!bytes) {
    bytes = std::make_unique<std::vector<char>>();
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return bytes->empty() ? nullptr : bytes.get();
}

TTF_Font* OpenFace(const std::string& path, int size) {
  const std::vector<char>* bytes = FileBytes(path);
  if (!bytes) return TTF_OpenFont(path.c_str(), size);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

}  // namespace

struct Font::Impl {
  std::string paths[4];
  std::map<std::pair<int, int>, TTF_Font*> faces;  // (style, size)
  bool ttfInit = false;

  TTF_Font* Face(FontStyle style, int size) {
    int s = static_cast<int>(style);
    auto key = std::make_pair(s, size);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    TTF_Font* f = OpenFace(paths[s], size);
    if (!f && s != 0) f = OpenFace(paths[0], size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    faces[key] = f;
    return f;
  }
  void CloseAll() {
    for (auto& [k, f] : faces)
      if (f) TTF_CloseFont(f);
    faces.clear();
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
  loaded_ = impl_->Face(FontStyle::Regular, 16) != nullptr;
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
    if (TTF_Font* f = impl_->Face(style, size))
      return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
              static_cast<float>(TTF_FontLineSkip(f))};
  float s = static_cast<float>(size);
  return {std::round(s * 0.93f), std::round(s * 0.24f), std::round(s * 1.17f)};
}

Vector2 Font::MeasureText(std::string_view utf8, int pixelSize, FontStyle style) {
  int size = ClampSize(pixelSize);
  if (loaded_)
    if (TTF_Font* f = impl_->Face(style, size)) {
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
  Key key{std::string(utf8), size, static_cast<int>(style)};
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second.renderer == &renderer) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (it != cache_.end()) {
    cache_.erase(it);  // made for another renderer, which is gone or not ours to touch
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
  if (id) cache_[std::move(key)] = {id, &renderer, frame_};
  return id;
}

bool Font::RasterizeText(std::string_view utf8, int pixelSize, FontStyle style, Color color, std::vector<uint8_t>& out,
                         int& width, int& height) {
  width = height = 0;
  out.clear();
  if (!loaded_ || utf8.empty()) return false;
  TTF_Font* f = impl_->Face(style, ClampSize(pixelSize));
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
    } else {
      ++it;
    }
  }
}

void Font::ClearCache() {
  for (auto& [k, e] : cache_)
    if (e.renderer) e.renderer->DestroyTexture(e.texture);
  cache_.clear();
}

}  // namespace engine
