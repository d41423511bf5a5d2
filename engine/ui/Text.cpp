/*
 * Lays out styled runs into lines and draws them with their sprites and underlines. The text is
 * parsed into runs, split into words, spaces, newlines and sprites, packed into lines, and finally
 * drawn with alignment applied. Runs and the wrapped and unwrapped layouts are cached separately,
 * each beside a key of the inputs it was built from, and are rebuilt on demand when the key no
 * longer matches. Layout works in canvas units; only drawing deals with screen pixels.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The smallest piece the line breaker moves. Because atoms do not cross runs, a word whose style
// changes midway becomes two atoms and may be broken there.
struct Atom {
  enum Kind { Word, Space, Newline, Glyph } kind;
  int run;
  std::string text;
  float width = 0;
};

struct RunMetrics {
  float ascent, descent, lineHeight;
};

RunMetrics MetricsOf(const TextRun& r, Font& font) {
  FontMetrics m = font.Metrics(PixelSize(r.size), MakeFontStyle(r.bold, r.italic));
  if (r.isSprite()) {
    // An inline sprite is one em tall, sitting a little below the baseline.
    float down = m.descent * 0.5f;
    return {r.size - down, down, std::max(m.lineHeight, r.size)};
  }
  return {m.ascent, m.descent, m.lineHeight};
}

float SpriteAspect(const std::vector<const Sprite*>& sprites, int index) {
  if (index < 0 || index >= static_cast<int>(sprites.size()) || !sprites[static_cast<size_t>(index)]) return 1;
  const Sprite* s = sprites[static_cast<size_t>(index)];
  return s->rect.height > 0 ? s->rect.width / s->rect.height : 1;
}

// Consecutive spaces form one atom: "a  b\n" gives a word, a space atom two characters long, a
// word and a newline. Sprite width follows the sprite's aspect ratio, or is square when the sprite
// is missing.
std::vector<Atom> Split(const std::vector<TextRun>& runs, const std::vector<const Sprite*>& sprites, Font& font) {
  std::vector<Atom> atoms;
  for (size_t ri = 0; ri < runs.size(); ++ri) {
    const TextRun& r = runs[ri];
    int run = static_cast<int>(ri);
    if (r.isSprite()) {
      atoms.push_back({Atom::Glyph, run, {}, r.size * SpriteAspect(sprites, r.spriteIndex)});
      continue;
    }
    FontStyle style = MakeFontStyle(r.bold, r.italic);
    const std::string& s = r.text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\n') {
        atoms.push_back({Atom::Newline, run, {}, 0});
        ++i;
        continue;
      }
      bool space = s[i] == ' ';
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
      Atom a{space ? Atom::Space : Atom::Word, run, s.substr(i, j - i), 0};
      a.width = font.MeasureText(a.text, PixelSize(r.size), style).x;
      atoms.push_back(std::move(a));
      i = j;
    }
  }
  return atoms;
}

}  // namespace

TextLayout Text::Layout(const std::vector<TextRun>& runs, const std::vector<const Sprite*>& sprites, Font& font,
                        float wrapWidth, float lineSpacing, float baseSize) {
  TextLayout out;
  std::vector<Atom> atoms = Split(runs, sprites, font);
  // Points into atoms, which therefore must not change while lines are being built.
  struct Placed {
    const Atom* atom;
    float x;
  };
  std::vector<Placed> line;
  float x = 0;
  int lastRun = runs.empty() ? -1 : 0;
  auto finish = [&](bool dropTrailingSpaces) {
    // Trailing spaces are dropped only when a line wraps. At a newline or at the end of the text
    // they still count towards the width.
    if (dropTrailingSpaces)
      while (!line.empty() && line.back().atom->kind == Atom::Space) line.pop_back();
    TextLine tl;
    for (const Placed& p : line) {
      const Atom& a = *p.atom;
      if (a.kind == Atom::Newline) continue;
      RunMetrics m = MetricsOf(runs[static_cast<size_t>(a.run)], font);
      tl.ascent = std::max(tl.ascent, m.ascent);
      tl.descent = std::max(tl.descent, m.descent);
      tl.height = std::max(tl.height, m.lineHeight);
      bool glyph = a.kind == Atom::Glyph;
      // Neighbouring atoms of one run are joined, so they are drawn as a single string and the
      // segment keeps the x of its first atom.
      if (!tl.segments.empty() && !glyph && !tl.segments.back().sprite && tl.segments.back().run == a.run) {
        tl.segments.back().text += a.text;
        tl.segments.back().width += a.width;
      } else {
        tl.segments.push_back({a.run, a.text, p.x, a.width, glyph});
      }
      tl.width = std::max(tl.width, p.x + a.width);
    }
    // A line with nothing measurable still needs a height. It takes the size of the run last seen,
    // or baseSize when there are no runs.
    if (tl.height <= 0) {
      TextRun base;
      base.size = lastRun >= 0 ? runs[static_cast<size_t>(lastRun)].size : baseSize;
      RunMetrics m = MetricsOf(base, font);
      tl.ascent = m.ascent;
      tl.descent = m.descent;
      tl.height = m.lineHeight;
    }
    out.lines.push_back(std::move(tl));
    line.clear();
    x = 0;
  };
  for (const Atom& a : atoms) {
    lastRun = a.run;
    if (a.kind == Atom::Newline) {
      finish(false);
      continue;
    }
    bool content = a.kind != Atom::Space;
    // With a width of 100, a word of 60, a space of 5 and a word of 50 reach 115, so the second
    // word starts a new line at x 0. The small tolerance keeps text that fits exactly from
    // wrapping through rounding.
    if (wrapWidth > 0 && content && x + a.width > wrapWidth + 0.01f) {
      bool hasContent =
          std::any_of(line.begin(), line.end(), [](const Placed& p) { return p.atom->kind != Atom::Space; });
      // A word wider than the limit is not split. If nothing but spaces precedes it, it stays on
      // the current line and sticks out.
      if (hasContent) finish(true);
    }
    line.push_back({&a, x});
    x += a.width;
  }
  // Text ending in a newline gets an empty last line, and empty text still gets one line.
  if (!line.empty() || out.lines.empty() || (!atoms.empty() && atoms.back().kind == Atom::Newline)) finish(false);
  float top = 0;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& l = out.lines[i];
    // Spacing scales the step between lines but not the last line's height: three lines of 20 at
    // spacing 1.5 start at 0, 30 and 60 and give a height of 80.
    if (i > 0) top += out.lines[i - 1].height * lineSpacing;
    l.top = top;
    out.width = std::max(out.width, l.width);
  }
  out.height = out.lines.empty() ? 0 : top + out.lines.back().height;
  return out;
}

Text::Key Text::CurrentKey(bool wrapped) const {
  RectTransform* rt = rectTransform();
  // The width stays 0 when wrapping is off, so resizing the rectangle does not discard that
  // layout.
  float width = wrapped && enableWordWrapping && rt ? rt->width() : 0;
  return {text,     fontSize, width,  lineSpacing,       wrapped && enableWordWrapping,
          richText, bold,     italic, spriteAsset.size()};
}

// Compares field by field to avoid copying the text just to check the cache. It must cover the
// same fields as CurrentKey. Only the number of sprites is compared, so after exchanging a sprite
// for one of another shape, call ForceMeshUpdate.
bool Text::Matches(const Key& k, bool wrapped) const {
  const bool wrap = wrapped && enableWordWrapping;
  if (k.text != text || k.fontSize != fontSize || k.lineSpacing != lineSpacing || k.wrap != wrap ||
      k.rich != richText || k.bold != bold || k.italic != italic || k.sprites != spriteAsset.size())
    return false;
  RectTransform* rt = rectTransform();
  return k.width == (wrap && rt ? rt->width() : 0);
}

const std::vector<TextRun>& Text::runs() const {
  if (!haveRuns_ || !Matches(runsKey_, false)) {
    // Runs are parsed with white as the base because Draw multiplies in the label's colour. A
    // colour change therefore needs no new parse or layout.
    runs_ = RichText::Parse(text, Color::white(), fontSize, bold, italic, richText);
    runsKey_ = CurrentKey(false);
    haveRuns_ = true;
  }
  return runs_;
}

void Text::Relayout(bool wrapped) const {
  Key& have = wrapped ? wrappedKey_ : unwrappedKey_;
  bool& valid = wrapped ? haveWrapped_ : haveUnwrapped_;
  if (valid && Matches(have, wrapped)) return;
  const Key k = CurrentKey(wrapped);
  TextLayout& l = wrapped ? wrapped_ : unwrapped_;
  l = Layout(runs(), spriteAsset, UiSystem::Get().measureFont(), k.wrap ? k.width : 0, lineSpacing, fontSize);
  have = k;
  valid = true;
}

const TextLayout& Text::layout() const {
  Relayout(true);
  return wrapped_;
}

float Text::preferredWidth() const {
  Relayout(false);
  return unwrapped_.width;
}

float Text::preferredHeight() const { return layout().height; }

void Text::ForceMeshUpdate() {
  // Only the wrapped layout, and the runs it needs, are rebuilt here. The unwrapped one waits for
  // the next preferredWidth call.
  haveRuns_ = haveWrapped_ = haveUnwrapped_ = false;
  Relayout(true);
}

void Text::Draw(const UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  const TextLayout& l = layout();
  const std::vector<TextRun>& rs = runs();
  Rect r = rt->rect();
  int a = static_cast<int>(alignment);
  // Alignment is read as a 3 by 3 grid, row by row from the top: 4 gives 0.5 and 0.5, the middle
  // centre.
  float hAlign = (a % 3) * 0.5f, vAlign = (a / 3) * 0.5f;
  float blockTop = r.yMax() - (r.height - l.height) * vAlign;
  float ps = painter.PixelScale(transform());
  if (ps <= 1e-6f) return;
  for (const TextLine& line : l.lines) {
    float left = r.x + (r.width - line.width) * hAlign;
    // Leading beyond ascent and descent is split evenly above and below. With ascent 16, descent 4
    // and height 24, the baseline lies 18 below the line's top.
    float baseline = blockTop - line.top - line.ascent - (line.height - line.ascent - line.descent) / 2;
    for (const TextSegment& seg : line.segments) {
      const TextRun& run = rs[static_cast<size_t>(seg.run)];
      Color c = run.color;
      c.r *= color.r;
      c.g *= color.g;
      c.b *= color.b;
      c.a *= color.a;
      float x0 = left + seg.x;
      if (seg.sprite) {
        int i = run.spriteIndex;
        const Sprite* s = i < static_cast<int>(spriteAsset.size()) ? spriteAsset[static_cast<size_t>(i)] : nullptr;
        if (!s) continue;
        FontMetrics m = painter.font ? painter.font->Metrics(PixelSize(run.size)) : FontMetrics{};
        float bottom = baseline - m.descent * 0.5f;
        // Sprites keep their own colours and take only the label's alpha.
        DrawRect(painter, {x0, bottom, seg.width, run.size}, s->texture, s->uvMin(), s->uvMax(), {1, 1, 1, color.a});
        continue;
      }
      if (!painter.font) continue;
      // Glyphs are rendered at their final pixel size and scaled back for the quad: size 20 at a
      // scale of 1.5 is rendered at 30 pixels, then divided by 1.5.
      int px = PixelSize(run.size * ps);
      FontStyle style = MakeFontStyle(run.bold, run.italic);
      const Font::DrawnText drawn = painter.font->RenderText(painter.renderer, seg.text, px, style, seg.ticket);
      if (drawn.texture) {
        float ascent = drawn.ascent / ps;
        float w = drawn.info.width / ps, h = drawn.info.height / ps;
        float top = baseline + ascent;
        DrawRect(painter, {x0, top - h, w, h}, drawn.texture, {0, 0}, {1, 1}, c);
      }
      if (run.underline) {
        // At least one screen pixel thick, so the line does not vanish at small scales.
        float thick = std::max(1.0f / ps, run.size * 0.06f);
        DrawRect(painter, {x0, baseline - line.descent * 0.5f - thick, seg.width, thick}, 0, {0, 0}, {1, 1}, c);
      }
    }
  }
}

}  // namespace engine
