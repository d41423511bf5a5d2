#pragma once
// Text rasteriser: DejaVu Sans (regular, bold, italic, bold italic) through the font library the
// program links (SDL_ttf). Without the font files (or a font library) measurements fall back to
// fixed advances and nothing is drawn.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class FontFaces;

enum class FontStyle : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

inline FontStyle MakeFontStyle(bool bold, bool italic) {
  return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

struct FontMetrics {
  float ascent = 0;      // pixels above the baseline
  float descent = 0;     // pixels below the baseline (positive)
  float lineHeight = 0;  // recommended distance between baselines
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads the faces; false (and fallback metrics) when the files are missing.
  bool Load(const std::string& regular, const std::string& bold, const std::string& italic,
            const std::string& boldItalic);
  // The DejaVu Sans files of fonts-dejavu-core (or $FENNICK_FONT_DIR).
  bool LoadDefault();
  bool loaded() const { return loaded_; }

  // Size in pixels of one line of text: x = advance width, y = line height. Newlines are not broken.
  Vector2 MeasureText(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Regular);
  FontMetrics Metrics(int pixelSize, FontStyle style = FontStyle::Regular);

  // One line of white text (tint it with the vertex colour) as a texture of `renderer`, cached by
  // (text, size, style). 0 for empty text. An id stays valid while it is asked for at least once
  // every kKeepFrames frames; call this each frame you draw the text rather than keeping the id.
  TextureId RenderText(Renderer& renderer, std::string_view utf8, int pixelSize,
                       FontStyle style = FontStyle::Regular);
  // Where RenderText last found a text, so that the same text is found again without a look-up.
  // Keep one per text drawn (always with the same text); it holds nothing alive.
  struct TextTicket {
    void* entry = nullptr;
    const Font* font = nullptr;
    const Renderer* renderer = nullptr;
    std::uint64_t epoch = 0;
    int size = 0;
    int style = 0;
    TextureId texture = 0;
    TextureInfo info;
    float ascent = 0;
  };
  // What RenderText gives, with the texture's size and the face's ascent at that size.
  struct DrawnText {
    TextureId texture = 0;
    TextureInfo info;
    float ascent = 0;
  };
  // RenderText, its texture's info and Metrics(pixelSize, style).ascent in one; through the
  // ticket while nothing has left the cache since it was filled.
  DrawnText RenderText(Renderer& renderer, std::string_view utf8, int pixelSize, FontStyle style, TextTicket& ticket);
  // One line of text as straight-alpha RGBA (row-major from the top), tinted `color`; false without a font.
  bool RasterizeText(std::string_view utf8, int pixelSize, FontStyle style, Color color, std::vector<uint8_t>& rgba,
                     int& width, int& height);
  // Evicts textures unused for kKeepFrames frames (the render system calls this once a frame).
  void EndFrame();
  // Frees every cached texture (call before a renderer it drew for goes away; the destructor does not).
  void ClearCache();
  size_t cachedCount() const { return cache_.size(); }
  // Faces held open across all styles (a few per style whatever the sizes asked for).
  int openFaces() const;

  static constexpr int kKeepFrames = 300;
  static constexpr int kMaxPixelSize = 512;

 private:
  struct Entry {
    TextureId texture = 0;
    Renderer* renderer = nullptr;
    int64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, int>;
  using KeyView = std::tuple<std::string_view, int, int>;
  // Orders (text, size, style) keys; a look-up may give its text as a view.
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  std::unique_ptr<FontFaces> impl_;
  bool loaded_ = false;
  int64_t frame_ = 0;
  // Grows whenever an entry leaves the cache (or the faces change): tickets of an older one are stale.
  std::uint64_t epoch_ = 1;
  std::map<Key, Entry, KeyLess> cache_;
};

}  // namespace engine
