// Font faces on SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>

#include "engine/render/FontFaces.h"

namespace engine {

namespace {

// A font file's contents, shared by every Font that loads the file while one of them holds it
// (the render system's font and the interface's measuring font open the same files).
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::filesystem::file_time_type written;
};

// Returns null when the file is missing, empty, unreadable or larger than an int can count; the
// last limit exists because Open hands the size to SDL as an int.
std::shared_ptr<const FileBytes> ReadFileBytes(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > static_cast<uintmax_t>(std::numeric_limits<int>::max())) return nullptr;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return nullptr;

  static std::mutex mutex;
  // Weak pointers let the bytes go once the last holder drops them; the path's entry stays and is
  // refilled on the next read.
  static std::map<std::string, std::weak_ptr<const FileBytes>> files;
  std::lock_guard<std::mutex> lock(mutex);
  std::weak_ptr<const FileBytes>& slot = files[path];
  // Held bytes are reused only while size and write time still match the file. After a change a
  // new buffer is read, and earlier holders keep the old one.
  if (auto held = slot.lock(); held && held->size == size && held->written == written) return held;

  auto bytes = std::make_shared<FileBytes>();
  bytes->data = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
  bytes->size = static_cast<size_t>(size);
  bytes->written = written;
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(bytes->data.get()), static_cast<std::streamsize>(size))) return nullptr;
  // Stored only after a complete read, so a failed one never leaves partial contents for the next
  // caller.
  slot = bytes;
  return bytes;
}

// Each style's file is read once and kept in memory; faces are made from those bytes. A few
// faces per style stay open; a size that is not among them is set on the least recently used one.
class TtfFaces final : public FontFaces {
 public:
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
  // Goes up by one on each Get that reaches a slot; a larger lastUsed means more recently used.
  uint64_t clock = 0;
  bool ttfInit = false;

  // Reads the four files (each path once, shared when styles fall back to the same file).
  void ReadAll() {
    for (int s = 0; s < 4; ++s) {
      bytes[s] = ReadFileBytes(paths[s]);
      if (!bytes[s] && s != 0) bytes[s] = bytes[0];
    }
  }

  // The face reads from these bytes for as long as it is open, so `bytes` may change only after
  // CloseAll. The 1 passed to TTF_OpenFontRW makes SDL_ttf close the stream, which does not own
  // the memory. A style that fails to open retries with the regular bytes; style 0 does not retry,
  // which ends the recursion.
  TTF_Font* Open(int s, int size) {
    const FileBytes* b = bytes[s] ? bytes[s].get() : bytes[0].get();
    if (!b) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(b->data.get(), static_cast<int>(b->size));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!f && s != 0) return Open(0, size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
  }

  // The returned face stays owned by its slot, and a later Get for the same style may resize or
  // close it, so callers use it at once and do not keep it.
  TTF_Font* Get(FontStyle style, int size) {
    const int s = static_cast<int>(style);
    Face* slot = nullptr;
    for (Face& f : faces[s]) {
      if (f.font && f.size == size) {
        f.lastUsed = ++clock;
        return f.font;
      }
      // An empty slot wins over any open face; among open ones the smallest lastUsed wins. With
      // six faces last used at 4, 9, 2, 7, 5 and 8, the third is taken.
      if (!slot || !f.font || (slot->font && f.lastUsed < slot->lastUsed)) slot = &f;
    }
    if (slot->font) {
      // Changing the size of an open face avoids opening the font again; if that fails, the face
      // is closed and a new one opened in its slot.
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

  ~TtfFaces() override {
    // Faces must be closed while SDL_ttf is still running, hence before TTF_Quit.
    CloseAll();
    if (ttfInit) TTF_Quit();
  }

  bool Load(const std::string (&files)[4], std::string& error) override {
    // Open faces point into the old bytes, which ReadAll is about to replace.
    CloseAll();
    if (!ttfInit) {
      if (TTF_Init() != 0) {
        error = std::string("Font: SDL_ttf failed to start: ") + TTF_GetError();
        return false;
      }
      ttfInit = true;
    }
    for (int s = 0; s < 4; ++s) paths[s] = files[s];
    ReadAll();
    // Opening one regular face is the test for the whole load; a missing file for another style is
    // no failure, since that style falls back to regular.
    if (Get(FontStyle::Regular, 16)) return true;
    error = std::string("Font: cannot open ") + files[0] + ": " + TTF_GetError();
    return false;
  }

  bool Metrics(FontStyle style, int size, FontMetrics& out) override {
    // Metrics are kept apart from the faces, so a size whose face was reused still answers without
    // opening anything.
    auto key = std::make_pair(static_cast<int>(style), size);
    auto it = metrics.find(key);
    if (it == metrics.end()) {
      TTF_Font* f = Get(style, size);
      if (!f) return false;
      // SDL_ttf gives the descent as a negative number below the baseline; it is stored as a
      // positive distance.
      FontMetrics m{static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
                    static_cast<float>(TTF_FontLineSkip(f))};
      it = metrics.emplace(key, m).first;
    }
    out = it->second;
    return true;
  }

  bool Measure(std::string_view utf8, FontStyle style, int size, Vector2& out) override {
    TTF_Font* f = Get(style, size);
    if (!f) return false;
    // Empty text keeps width 0 and the full font height, so an empty line still takes up its
    // space.
    int w = 0, h = TTF_FontHeight(f);
    if (!utf8.empty()) {
      std::string s(utf8);
      if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = 0;
    }
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
  }

  bool Rasterize(std::string_view utf8, FontStyle style, int size, Color color, std::vector<uint8_t>& out, int& width,
                 int& height) override {
    TTF_Font* f = Get(style, size);
    if (!f) return false;
    std::string text(utf8);
    // Clamps before scaling, so out-of-range colours cannot wrap: 1.2 gives 255, and 0.5 gives
    // 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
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
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                  row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return width > 0 && height > 0;
  }

  int openFaces() const override {
    int n = 0;
    for (const auto& style : faces)
      for (const Face& f : style) n += f.font != nullptr;
    return n;
  }

  void CloseAll() override {
    for (auto& style : faces)
      for (Face& f : style) {
        if (f.font) TTF_CloseFont(f.font);
        f = {};
      }
    // The next Load may bring other files, whose metrics differ at the same style and size.
    metrics.clear();
  }
};

}  // namespace

std::unique_ptr<FontFaces> FontFaces::Create() { return std::make_unique<TtfFaces>(); }

}  // namespace engine
