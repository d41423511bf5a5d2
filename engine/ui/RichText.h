#pragma once
// The rich-text subset of labels: <color=name|#RRGGBB|#RRGGBBAA>, <b>, <i>, <u>, <size=N>,
// <sprite index=N> (also <sprite=N>), each closed by </tag> (sprite has no closing tag).
// A tag that is not understood stays in the text as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
  std::string text;  // UTF-8; may contain '\n'; empty for a sprite run
  Color color;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  float size = 0;        // font size in canvas units
  int spriteIndex = -1;  // >= 0: an inline sprite instead of text
  bool isSprite() const { return spriteIndex >= 0; }
};

namespace RichText {
// Splits text into runs of one style. Neighbouring runs of equal style are merged.
std::vector<TextRun> Parse(std::string_view text, Color baseColor, float baseSize, bool bold = false,
                           bool italic = false, bool richText = true);
// "yellow", "#FF0", "#FFCC00", "#FFCC0080"; nullopt when not a colour.
std::optional<Color> ParseColor(std::string_view value);
// The text without any understood tags (sprites dropped).
std::string StripTags(std::string_view text);
}  // namespace RichText

}  // namespace engine
