/*
 * Renders scenes through the engine with pixels kept in memory and reads the finished frame back
 * to check colours at computed positions. The first test builds a camera, a sprite, a line and a
 * text overlay, runs one frame, then samples that frame and saves it as a PNG. The others start
 * the presentation in null mode, where sizes exist but pixels don't, and look up the built-in
 * sprites. A presentation has to be started before rs() is asked for sprites, fonts or pixels, and
 * the fixture stops it again after the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class SoftwareRenderTest : public rendertest::EngineFixture {
 protected:
  // The presentation is stopped first because it is reached through eng(), which the base fixture
  // may take down.
  void TearDown() override {
    StopPresentation(eng());
    EngineFixture::TearDown();
  }
  struct Px {
    int r, g, b;
  };
  // Pixels are rows of four bytes, top row first, and alpha is dropped. At width 540, (126, 288)
  // starts at byte (288 * 540 + 126) * 4 = 622584. There is no bounds check, so callers must stay
  // inside the frame.
  Px At(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

TEST_F(SoftwareRenderTest, SpriteLineAndTextReachThePixels) {
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  ASSERT_TRUE(rs().hasPixels());
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  // Half the visible height in units: 960 / (2 * 5) = 96.
  cam->orthographicSize = 5;  // 96 pixels per unit
  cam->backgroundColor = Color::black();

  auto* sq = GameObject::Create("square");
  sq->transform().SetPosition({-1.5f, 2, 0});
  auto* sr = sq->AddComponent<SpriteRenderer>();
  sr->SetSprite("Square");  // 1x1 unit
  sr->color = Color::red();

  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-2, -1, 0});
  line->SetPosition(1, {2, -1, 0});
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = Color::green();

  Font& font = rs().font();
  ASSERT_TRUE(font.loaded());
  Vector2 textSize = font.MeasureText("HELLO", 64, FontStyle::Bold);
  // The callback runs inside Frame(), so its by-reference capture of font must still be alive
  // then. Overlay vertices are given in screen pixels, not world units.
  rs().AddDrawCallback(DrawPass::Overlay, "", 0, [&](Renderer& r) {
    TextureId t = font.RenderText(r, "HELLO", 64, FontStyle::Bold);
    TextureInfo info = r.GetTextureInfo(t);
    float x = 300, y = 700, w = static_cast<float>(info.width), h = static_cast<float>(info.height);
    Vertex v[4] = {{{x, y}, Color::white(), {0, 0}}, {{x + w, y}, Color::white(), {1, 0}},
                   {{x + w, y + h}, Color::white(), {1, 1}}, {{x, y + h}, Color::white(), {0, 1}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2 make up the quad.
    int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawGeometry(t, v, idx);
  });

  eng().Frame(1.0f / 60);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(rs().renderer().ReadPixels(px, w, h));
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);

  // The sprite: centre at (270 - 144, 480 - 192), 96 pixels wide.
  Px s = At(px, w, 126, 288);
  EXPECT_GT(s.r, 240);
  EXPECT_LT(s.g, 15);
  // The sprite reaches 48 pixels from its centre, to x = 174, so x = 186 is 12 pixels past the
  // edge and shows the black background.
  Px outside = At(px, w, 126 + 60, 288);
  EXPECT_LT(outside.r, 15);
  // The line: y = 480 + 96, about 29 pixels thick, from x = 78 to 462.
  Px l = At(px, w, 270, 576);
  EXPECT_GT(l.g, 240);
  EXPECT_LT(l.r, 15);
  // Half the thickness is about 14 pixels, so 25 below the centre is clear of the line.
  EXPECT_LT(At(px, w, 270, 576 + 25).g, 15);
  // The text: white glyph pixels inside its box, nothing white elsewhere in that row band.
  int white = 0;
  // The box comes from MeasureText, so this also ties the measured size to where the glyphs land.
  // The x < w test keeps At() inside the row if the text is wider than the frame.
  for (int y = 700; y < 700 + static_cast<int>(textSize.y); ++y)
    for (int x = 300; x < 300 + static_cast<int>(textSize.x) && x < w; ++x) {
      Px p = At(px, w, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_GT(white, 200);
  Px left = At(px, w, 150, 730);
  EXPECT_LT(left.r + left.g + left.b, 30);

  // A screenshot of the same frame is a PNG.
  auto path = std::filesystem::temp_directory_path() / ("fennick-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(rs().SaveScreenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG signature has a non-text byte first and the letters after it, hence the offset of one.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  std::filesystem::remove(path);
}

TEST_F(SoftwareRenderTest, NullModeHasNoPixelsAndNoScreenshot) {
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Null, 300, 400));
  EXPECT_FALSE(rs().hasPixels());
  EXPECT_EQ(rs().screenWidth(), 300);
  EXPECT_FALSE(rs().SaveScreenshot("/tmp/never.png"));
  // Sprites still exist with their sizes, so layout code sees the same numbers.
  const Sprite* panel = rs().sprites().Get("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->size().x, 96);
  EXPECT_EQ(panel->border.left, 32);
}

TEST_F(SoftwareRenderTest, CatalogueHasEveryBuiltInSprite) {
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 64, 64));
  SpriteCatalogue& cat = rs().sprites();
  for (const char* name : {"WhitePixel", "Circle", "Ring", "Panel", "Button", "Gradient", "Coin", "Heart", "Star",
                           "StarOutline", "Lock", "Settings", "Play", "Arrow", "Cross", "Undo", "Lightning", "Hand",
                           "Plus", "Pocket", "Cue", "TableCloth", "Particle", "Shadow"})
    EXPECT_TRUE(cat.Has(name)) << name;
  for (int n = 0; n <= 15; ++n) {
    // ASSERT rather than EXPECT, because the next line dereferences the sprite.
    ASSERT_NE(cat.Ball(n), nullptr) << n;
    EXPECT_NE(cat.Ball(n)->texture, 0);
  }
  // An unknown name gives null, not a placeholder sprite.
  EXPECT_EQ(cat.Get("NoSuchSprite"), nullptr);
}

}  // namespace
