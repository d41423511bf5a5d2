/*
 * Turns label markup into a flat list of styled runs. Parse scans for '<...>' pairs and hands each
 * one to a tag handler that changes a running style. Text between tags is stamped with the style
 * in force when it was reached, and sprites become runs of their own. Colour, size and index
 * values go through small parsers that accept quotes and report failure, which makes the tag plain
 * text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Removes spaces and quotes from both ends, so color="red" and color=red give the same value. The
// quotes need not match.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
  return s;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Succeeds only if the whole value is consumed: "24" and "24px" give 24, while "24em" and "50%"
// fail. The size check makes a bare "px" fail as well.
bool ParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  if (!s.empty() && s.back() == '%') return false;
  if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Negative numbers are refused because a run with a negative spriteIndex counts as text.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 0;
}

// The style at the scan position. Colours and sizes are stacks, so a closing tag brings back the
// enclosing value. The flags are depth counters: in <b><b>x</b>y</b> the count goes 2, 1, 0 and y
// is still bold.
struct Style {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0, underline = 0;
};

}  // namespace

namespace RichText {

std::optional<Color> ParseColor(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return std::nullopt;
  if (value[0] == '#') {
    std::string_view h = value.substr(1);
    // Every digit is checked first, so the lambdas below never compute with the -1 that Hex
    // returns for a bad character.
    for (char c : h)
      if (Hex(c) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(Hex(h[i]) * 16 + Hex(h[i + 1])); };
    // Multiplying by 17 repeats the digit: F becomes 15 * 17 = 255, the same as FF.
    auto nibble = [&](size_t i) { return static_cast<uint8_t>(Hex(h[i]) * 17); };
    switch (h.size()) {
      case 3:
        return Color::FromBytes(nibble(0), nibble(1), nibble(2));
      case 4:
        return Color::FromBytes(nibble(0), nibble(1), nibble(2), nibble(3));
      case 6:
        return Color::FromBytes(byte(0), byte(2), byte(4));
      case 8:
        return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
      default:
        return std::nullopt;
    }
  }
  struct Named {
    const char* name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {{"black", 0x000000},  {"blue", 0x0000FF},   {"green", 0x00FF00},
                                     {"orange", 0xFF8000}, {"purple", 0xA020F0}, {"red", 0xFF0000},
                                     {"white", 0xFFFFFF},  {"yellow", 0xFFFF00}, {"grey", 0x808080},
                                     {"gray", 0x808080},   {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF}};
  std::string l = Lower(value);
  for (const Named& n : kNames)
    if (l == n.name)
      return Color::FromBytes(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>(n.rgb >> 8),
                              static_cast<uint8_t>(n.rgb));
  return std::nullopt;
}

// With richText off the scan loop is skipped and the whole text becomes one run in the base style.
// Empty text gives no runs.
std::vector<TextRun> Parse(std::string_view text, Color baseColor, float baseSize, bool bold, bool italic,
                           bool richText) {
  std::vector<TextRun> runs;
  Style st;
  st.bold = bold ? 1 : 0;
  st.italic = italic ? 1 : 0;
  auto current = [&] {
    TextRun r;
    r.color = st.colors.empty() ? baseColor : st.colors.back();
    r.size = st.sizes.empty() ? baseSize : st.sizes.back();
    r.bold = st.bold > 0;
    r.italic = st.italic > 0;
    r.underline = st.underline > 0;
    return r;
  };
  auto append = [&](std::string_view s) {
    if (s.empty()) return;
    TextRun r = current();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Sprite runs are not merged into, so text after a sprite starts a new run even in the same
      // style.
      if (!last.isSprite() && last.color == r.color && last.size == r.size && last.bold == r.bold &&
          last.italic == r.italic && last.underline == r.underline) {
        last.text.append(s);
        return;
      }
    }
    r.text = std::string(s);
    runs.push_back(std::move(r));
  };
  // Applies one tag; false when it is not understood.
  auto apply = [&](std::string_view tag) -> bool {
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    size_t eq = tag.find('=');
    size_t sp = tag.find(' ');
    // The name ends at the first '=' or space. With neither, both are npos and the whole tag is
    // the name.
    size_t nameEnd = std::min(eq, sp);
    std::string name = Lower(Trim(tag.substr(0, nameEnd)));
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    if (closing) {
      if (name == "color") {
        // A closing tag with nothing open is still understood and vanishes from the text.
        if (!st.colors.empty()) st.colors.pop_back();
      } else if (name == "size") {
        if (!st.sizes.empty()) st.sizes.pop_back();
      } else if (name == "b") {
        st.bold = std::max(0, st.bold - 1);
      } else if (name == "i") {
        st.italic = std::max(0, st.italic - 1);
      } else if (name == "u") {
        st.underline = std::max(0, st.underline - 1);
      } else {
        return false;
      }
      return true;
    }
    // The plain style tags take no value, so <b=1> is left in the text.
    if (name == "b" && value.empty()) {
      ++st.bold;
    } else if (name == "i" && value.empty()) {
      ++st.italic;
    } else if (name == "u" && value.empty()) {
      ++st.underline;
    } else if (name == "color") {
      auto c = ParseColor(value);
      if (!c) return false;
      st.colors.push_back(*c);
    } else if (name == "size") {
      float v = 0;
      if (!ParseFloat(value, v) || v <= 0) return false;
      st.sizes.push_back(v);
    } else if (name == "sprite") {
      int index = -1;
      std::string_view rest = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
      // An '=' before the first space means the short form. Otherwise, as in <sprite index=3>, the
      // first '=' belongs to an attribute and "index=" has to be searched for.
      if (eq != std::string_view::npos && eq < sp) {
        // <sprite=N>
        if (!ParseInt(rest.substr(0, rest.find(' ')), index)) return false;
      } else {
        // <sprite index=N>
        std::string lowerTag = Lower(tag);
        size_t at = lowerTag.find("index=");
        if (at == std::string::npos) return false;
        std::string_view v = tag.substr(at + 6);
        if (!ParseInt(v.substr(0, v.find(' ')), index)) return false;
      }
      TextRun r = current();
      r.spriteIndex = index;
      runs.push_back(std::move(r));
    } else {
      return false;
    }
    return true;
  };

  size_t i = 0, textStart = 0;
  while (richText && i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    // With no '>' left, no further tag can be complete, so the rest is appended as text after the
    // loop.
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    // The text before the tag keeps the style it was written in.
    append(text.substr(textStart, i - textStart));
    if (apply(tag)) {
      textStart = close + 1;
    } else {
      // Not a tag: keep the '<' as text and look again after it.
      append(text.substr(i, 1));
      // Only the '<' is consumed, so a real tag further on is still found. In "a < b <b>c</b>" the
      // first candidate " b <b" is refused, and scanning resumes early enough to see <b>.
      textStart = i + 1;
    }
    i = textStart;
  }
  append(text.substr(textStart));
  return runs;
}

std::string StripTags(std::string_view text) {
  std::string out;
  // Sprite runs have empty text and so add nothing. The colour and size passed here do not affect
  // the result.
  for (const TextRun& r : Parse(text, Color::white(), 1)) out += r.text;
  return out;
}

}  // namespace RichText

}  // namespace engine
