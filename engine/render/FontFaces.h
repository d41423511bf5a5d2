#pragma once
// Internal to engine/render: the open faces behind Font, from the font library the program links
// (backends/sdl: SDL_ttf; backends/none: none, so Font measures with fixed advances).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

class FontFaces {
 public:
  static std::unique_ptr<FontFaces> Create();
  virtual ~FontFaces() = default;

  // Opens the faces of the four style files (regular, bold, italic, bold italic; each exists);
  // false with `error` set (a log line) when the regular face cannot be opened.
  virtual bool Load(const std::string (&paths)[4], std::string& error) = 0;
  virtual void CloseAll() = 0;
  // False when the face of `style` at `size` pixels cannot be opened.
  virtual bool Metrics(FontStyle style, int size, FontMetrics& out) = 0;
  virtual bool Measure(std::string_view utf8, FontStyle style, int size, Vector2& out) = 0;
  virtual bool Rasterize(std::string_view utf8, FontStyle style, int size, Color color, std::vector<uint8_t>& rgba,
                         int& width, int& height) = 0;
  virtual int openFaces() const = 0;
};

}  // namespace engine
