#pragma once
// A label: rich text laid out in its rectangle with word wrapping, nine alignments, line spacing
// and inline sprites. Sizes are canvas units; layout is cached until an input changes.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichText.h"

namespace engine {

struct Sprite;

struct TextSegment {
  int run = 0;       // index into runs()
  std::string text;  // empty for a sprite
  float x = 0;       // from the line's left edge
  float width = 0;
  bool sprite = false;
  // Where the text's texture was found when last drawn.
  mutable Font::TextTicket ticket{};
};

struct TextLine {
  std::vector<TextSegment> segments;
  float width = 0;
  float height = 0;  // distance to the next line before spacing
  float ascent = 0;
  float descent = 0;
  float top = 0;  // from the top of the text block
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // whole block
};

class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool enableWordWrapping = true;
  float lineSpacing = 1;  // multiple of the natural line distance
  bool richText = true;
  bool bold = false;
  bool italic = false;
  // Sprites for <sprite index=N>.
  std::vector<const Sprite*> spriteAsset;
  // Name of a look (outline, glow) the label is drawn with; kept for the game to swap.
  std::string fontMaterial;

  void SetText(std::string t) { text = std::move(t); }
  // Width without wrapping; height when wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  // Lays the text out now (the layout is otherwise updated lazily).
  void ForceMeshUpdate();
  const std::vector<TextRun>& runs() const;
  const TextLayout& layout() const;

  void Draw(const UiPainter& painter) override;

  // Lays out runs in a width (<= 0: no wrapping) with the given font.
  static TextLayout Layout(const std::vector<TextRun>& runs, const std::vector<const Sprite*>& sprites, Font& font,
                           float wrapWidth, float lineSpacing, float baseSize);

 private:
  struct Key {
    std::string text;
    float fontSize, width, lineSpacing;
    bool wrap, rich, bold, italic;
    size_t sprites;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey(bool wrapped) const;
  // CurrentKey(wrapped) == k, without copying the text.
  bool Matches(const Key& k, bool wrapped) const;
  void Relayout(bool wrapped) const;  // the layout for the current key, made again if it changed
  mutable Key runsKey_{};
  mutable bool haveRuns_ = false;
  mutable std::vector<TextRun> runs_;
  mutable Key wrappedKey_{}, unwrappedKey_{};
  mutable bool haveWrapped_ = false, haveUnwrapped_ = false;
  mutable TextLayout wrapped_, unwrapped_;
};

}  // namespace engine
