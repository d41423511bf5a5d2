#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Font.h"

using namespace engine;

namespace {

class FontTest : public rendertest::EngineFixture {};

TEST_F(FontTest, MeasuresWithTheRealFaces) {
  Font& f = rs().font();
  ASSERT_TRUE(f.loaded());
  Vector2 regular = f.MeasureText("Level 12", 40);
  Vector2 bold = f.MeasureText("Level 12", 40, FontStyle::Bold);
  Vector2 twice = f.MeasureText("Level 12", 80);
  EXPECT_GT(regular.x, 100);
  EXPECT_GT(bold.x, regular.x);
  EXPECT_NEAR(twice.x, regular.x * 2, regular.x * 0.1f);
  EXPECT_GT(regular.y, 40);
  EXPECT_EQ(f.MeasureText("", 40).x, 0);
  FontMetrics m = f.Metrics(40);
  EXPECT_GT(m.ascent, m.descent);
  EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);
}

TEST_F(FontTest, FallbackWithoutFontFiles) {
  Font f;
  EXPECT_FALSE(f.Load("/nonexistent/a.ttf", "", "", ""));
  Vector2 s = f.MeasureText("abc", 20);
  EXPECT_GT(s.x, 0);
  EXPECT_GT(s.y, 0);
  NullRenderer r;
  EXPECT_NE(f.RenderText(r, "abc", 20), 0);  // sized, blank texture: layout still works
}

TEST_F(FontTest, RenderedTextIsCachedAndUnusedTexturesAreFreed) {
  NullRenderer r;
  Font& f = rs().font();
  TextureId a = f.RenderText(r, "Coins", 30);
  EXPECT_EQ(f.RenderText(r, "Coins", 30), a);
  TextureId b = f.RenderText(r, "Coins", 30, FontStyle::Italic);
  EXPECT_NE(a, b);
  EXPECT_EQ(r.GetTextureInfo(a).width, static_cast<int>(f.MeasureText("Coins", 30).x));
  EXPECT_EQ(f.RenderText(r, "", 30), 0);
  int live = r.liveTextures();
  for (int i = 0; i < Font::kKeepFrames + 61; ++i) {
    f.RenderText(r, "Coins", 30);  // kept alive
    f.EndFrame();
  }
  EXPECT_EQ(r.liveTextures(), live - 1);  // the italic one went
  EXPECT_EQ(r.GetTextureInfo(b).width, 0);
  EXPECT_NE(r.GetTextureInfo(a).width, 0);
  f.ClearCache();
}

}  // namespace
