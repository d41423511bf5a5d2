/*
 * Checks rich text in two stages: how a tagged string is split into styled runs, and how a Text
 * component lays those runs out in lines. The parser tests are table-driven, with one row for each
 * source string and its expected runs. The layout tests take their expected sizes from the same
 * measuring font the interface uses, so they hold for whatever metrics that font has. Text
 * properties are plain assignments, and the next size query must already reflect them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::TextRun;

// The defaults equal the base style handed to the parser, white at size 36, so a row names only
// what its tags change. Rows fill the fields by position, which makes the field order part of the
// table's format.
struct Expected {
  std::string text;
  Color color = Color::white();
  bool bold = false, italic = false, underline = false;
  float size = 36;
  int sprite = -1;
};

struct ParseCase {
  // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* source;
  std::vector<Expected> runs;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
  const ParseCase& c = GetParam();
  std::vector<TextRun> runs = engine::RichText::Parse(c.source, Color::white(), 36);
  // Stops the test on a different count, as the loop indexes both lists with the same i.
  ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Expected& e = c.runs[i];
    EXPECT_EQ(runs[i].text, e.text) << c.name << " run " << i;
    // The tolerance is below one colour byte, 1/255 or about 0.0039, so a channel that is off by
    // one still fails.
    EXPECT_NEAR(runs[i].color.r, e.color.r, 1e-3) << c.name << " run " << i;
    EXPECT_NEAR(runs[i].color.g, e.color.g, 1e-3) << c.name << " run " << i;
    EXPECT_NEAR(runs[i].color.b, e.color.b, 1e-3) << c.name << " run " << i;
    EXPECT_NEAR(runs[i].color.a, e.color.a, 1e-3) << c.name << " run " << i;
    EXPECT_EQ(runs[i].bold, e.bold) << c.name << " run " << i;
    EXPECT_EQ(runs[i].italic, e.italic) << c.name << " run " << i;
    EXPECT_EQ(runs[i].underline, e.underline) << c.name << " run " << i;
    EXPECT_EQ(runs[i].size, e.size) << c.name << " run " << i;
    EXPECT_EQ(runs[i].spriteIndex, e.sprite) << c.name << " run " << i;
  }
}

const Color kYellow{1, 1, 0, 1};

// Text between tags forms a run of its own, and a sprite is a run with empty text and an index. A
// closing colour tag returns to the enclosing colour, not to white: red, blue, red. A tag left
// open applies to the end of the string. Unknown tags, unreadable colours and a lone less-than
// sign stay in the text as written, without splitting it.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        ParseCase{
            "level_line",
            "<color=yellow>Level</color> <b>5</b><sprite index=0>",
            {{"Level", kYellow}, {" "}, {"5", Color::white(), true}, {"", Color::white(), false, false, false, 36, 0}}},
        ParseCase{"hex_colour", "<color=#00FFFD>abc</color>", {{"abc", Color::FromBytes(0, 255, 253)}}},
        ParseCase{"hex_alpha", "<color=#ABCDEF80>q", {{"q", Color::FromBytes(0xAB, 0xCD, 0xEF, 0x80)}}},
        ParseCase{"underline_size_newline",
                  "<u>x</u>\n<size=20>y</size>",
                  {{"x", Color::white(), false, false, true}, {"\n"}, {"y", Color::white(), false, false, false, 20}}},
        ParseCase{"nested_styles",
                  "<i>a<b>b</b></i>c",
                  {{"a", Color::white(), false, true}, {"b", Color::white(), true, true}, {"c"}}},
        ParseCase{"nested_colours",
                  "<color=red>r<color=blue>b</color>r</color>",
                  {{"r", Color::red()}, {"b", Color::blue()}, {"r", Color::red()}}},
        ParseCase{"unknown_tag_literal", "<wave>x</wave>", {{"<wave>x</wave>"}}},
        ParseCase{"bad_colour_literal", "<color=nope>x", {{"<color=nope>x"}}},
        ParseCase{"less_than_literal", "a < b > c", {{"a < b > c"}}},
        ParseCase{"short_sprite", "<sprite=3>", {{"", Color::white(), false, false, false, 36, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

class TextTest : public uitest::UiFixture {
 protected:
  // The width is what lines wrap at. The fixed height of 100 has no part in the preferred height.
  engine::Text* Label(const std::string& s, float width) {
    auto* t = Box("Label", nullptr, {}, {width, 100})->gameObject().AddComponent<engine::Text>();
    t->fontSize = 36;
    t->text = s;
    return t;
  }
};

TEST_F(TextTest, PreferredHeightOfColouredLineWithInlineSprite) {
  engine::Text* t = Label("<color=yellow>Level</color> <b>5</b><sprite index=0>", 1000);
  t->ForceMeshUpdate();
  engine::Font& font = ui.measureFont();
  float line = font.Metrics(36).lineHeight;
  EXPECT_NEAR(t->preferredHeight(), line, 1e-3);
  const engine::TextLayout& l = t->layout();
  ASSERT_EQ(l.lines.size(), 1u);
  // One segment for each run: the word, the space, the bold digit and the sprite.
  ASSERT_EQ(l.lines[0].segments.size(), 4u);
  EXPECT_TRUE(l.lines[0].segments[3].sprite);
  float levelWidth = font.MeasureText("Level", 36).x;
  // Segment x counts from the start of the line, so the space begins where the word ends.
  EXPECT_NEAR(l.lines[0].segments[1].x, levelWidth, 1e-3);
  // The inline sprite is one em wide (no sprite asset: square).
  EXPECT_NEAR(t->preferredWidth(), l.lines[0].segments[3].x + 36, 1e-3);

  t->text += "\nsecond";
  EXPECT_NEAR(t->preferredHeight(), 2 * line, 1e-3);
  t->lineSpacing = 1.5f;
  // Spacing stretches the step from one line to the next but not the last line: two lines at 1.5
  // take 2.5 line heights, not 3.
  EXPECT_NEAR(t->preferredHeight(), line * 1.5f + line, 1e-3);
}

TEST_F(TextTest, WrapsAtTheRectangleWidthAndNotWhenSwitchedOff) {
  engine::Font& font = ui.measureFont();
  float word = font.MeasureText("alpha", 36).x;
  engine::Text* t = Label("alpha beta gamma", word * 1.5f);
  float line = font.Metrics(36).lineHeight;
  // The box has room for one and a half times the first word, so each of the three words gets its
  // own line.
  EXPECT_NEAR(t->preferredHeight(), 3 * line, 1e-3);
  EXPECT_EQ(t->layout().lines[1].segments[0].text, "beta");  // no leading space after a wrap
  EXPECT_GT(t->preferredWidth(), word * 2);                  // unwrapped width
  // A wider rectangle, then a larger size, are laid out again at the next ask.
  t->rectTransform()->SetSizeDelta({word * 20, 100});
  EXPECT_NEAR(t->preferredHeight(), line, 1e-3);
  t->fontSize = 72;
  // Doubling the size doubles the text's width too, but 20 words of room still hold it on one
  // line.
  EXPECT_NEAR(t->preferredHeight(), font.Metrics(72).lineHeight, 1e-3);
  t->fontSize = 36;
  t->rectTransform()->SetSizeDelta({word * 1.5f, 100});
  EXPECT_NEAR(t->preferredHeight(), 3 * line, 1e-3);
  t->enableWordWrapping = false;
  EXPECT_NEAR(t->preferredHeight(), line, 1e-3);
}

TEST_F(TextTest, EmptyTextHasOneLineHeightAndPlainTextIgnoresTags) {
  engine::Text* t = Label("", 500);
  // An empty label keeps the height of one line instead of collapsing to zero.
  EXPECT_NEAR(t->preferredHeight(), ui.measureFont().Metrics(36).lineHeight, 1e-3);
  t->richText = false;
  t->text = "<b>x</b>";
  // With rich text off the tags are ordinary characters, so the whole string is a single unstyled
  // run.
  ASSERT_EQ(t->runs().size(), 1u);
  EXPECT_EQ(t->runs()[0].text, "<b>x</b>");
  EXPECT_FALSE(t->runs()[0].bold);
}

}  // namespace
