#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "support/TempDir.h"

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

// A ticket gives what a look-up gives, whatever left the cache or changed since it was filled.
TEST_F(FontTest, TicketsGiveWhatALookUpGivesWhateverLeftTheCache) {
  NullRenderer r, other;
  Font& f = rs().font();
  Font::TextTicket ticket;
  auto idle = [&](int frames, bool drawn) {
    for (int i = 0; i < frames; ++i) {
      if (drawn) f.RenderText(r, "Coins", 30, FontStyle::Regular, ticket);
      f.EndFrame();
    }
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    int size;
    FontStyle style;
    Renderer* renderer;
  };
  const Step steps[] = {
      {"first", [] {}, 30, FontStyle::Regular, &r},
      {"again", [] {}, 30, FontStyle::Regular, &r},
      {"another size", [] {}, 31, FontStyle::Regular, &r},
      {"another style", [] {}, 31, FontStyle::Bold, &r},
      {"another renderer", [] {}, 31, FontStyle::Bold, &other},
      {"back", [] {}, 30, FontStyle::Regular, &r},
      {"cache cleared", [&] { f.ClearCache(); }, 30, FontStyle::Regular, &r},
      // Drawn through the ticket every frame: kept, while another text goes.
      {"another text freed",
       [&] {
         f.RenderText(r, "Other", 30);
         idle(Font::kKeepFrames + 61, true);
       },
       30, FontStyle::Regular, &r},
      {"own text freed", [&] { idle(Font::kKeepFrames + 61, false); }, 30, FontStyle::Regular, &r},
  };
  for (const Step& step : steps) {
    step.change();
    const int live = r.liveTextures() + other.liveTextures();
    const Font::DrawnText d = f.RenderText(*step.renderer, "Coins", step.size, step.style, ticket);
    const TextureId id = f.RenderText(*step.renderer, "Coins", step.size, step.style);
    EXPECT_EQ(d.texture, id) << step.what;
    EXPECT_GT(step.renderer->GetTextureInfo(id).width, 0) << step.what;
    EXPECT_EQ(d.info.width, step.renderer->GetTextureInfo(id).width) << step.what;
    EXPECT_EQ(d.info.height, step.renderer->GetTextureInfo(id).height) << step.what;
    EXPECT_EQ(d.ascent, f.Metrics(step.size, step.style).ascent) << step.what;
    EXPECT_LE(r.liveTextures() + other.liveTextures(), live + 1) << step.what;  // at most the one made now
  }
  EXPECT_EQ(f.RenderText(r, "Coins", 30, FontStyle::Regular, ticket).texture, f.RenderText(r, "Coins", 30));
  f.ClearCache();
}

// A label squeezed by a clip asks for a new pixel size every frame: the files are read once, a
// few faces stay open, and every size measures and draws as a freshly opened face would.
TEST_F(FontTest, ManySizesComeFromOneReadOfEachFileAndMatchFreshFaces) {
  namespace fs = std::filesystem;
  fs::path from = "/usr/share/fonts/truetype/dejavu";
  if (const char* env = std::getenv("FENNICK_FONT_DIR"); env && *env) from = env;
  const char* names[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                          "DejaVuSans-BoldOblique.ttf"};
  testsupport::TempDir dir("fennick-font");
  for (const char* n : names) fs::copy_file(from / n, dir.path() / n);
  Font f;
  ASSERT_TRUE(f.Load((dir.path() / names[0]).string(), (dir.path() / names[1]).string(),
                     (dir.path() / names[2]).string(), (dir.path() / names[3]).string()));
  for (const char* n : names) fs::remove(dir.path() / n);  // nothing is opened from the files again

  Font& fresh = rs().font();
  ASSERT_TRUE(fresh.loaded());
  for (int size = 8; size <= 120; ++size)
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
      SCOPED_TRACE(size);
      Vector2 a = f.MeasureText("PULL", size, style), b = fresh.MeasureText("PULL", size, style);
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      FontMetrics ma = f.Metrics(size, style), mb = fresh.Metrics(size, style);
      EXPECT_EQ(ma.ascent, mb.ascent);
      EXPECT_EQ(ma.lineHeight, mb.lineHeight);
    }
  EXPECT_LE(f.openFaces(), 12);

  // Pixels after the face has been resized many times equal a face opened at that size.
  Font once;
  ASSERT_TRUE(once.Load((from / names[0]).string(), "", "", ""));
  for (int size : {13, 37, 64}) {
    std::vector<uint8_t> a, b;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    ASSERT_TRUE(f.RasterizeText("PULL 42", size, FontStyle::Regular, Color::white(), a, wa, ha));
    ASSERT_TRUE(once.RasterizeText("PULL 42", size, FontStyle::Regular, Color::white(), b, wb, hb));
    EXPECT_EQ(wa, wb);
    EXPECT_EQ(ha, hb);
    EXPECT_EQ(a, b) << size;
    EXPECT_EQ(f.MeasureText("PULL 42", size).x, once.MeasureText("PULL 42", size).x);
    EXPECT_EQ(f.Metrics(size).descent, once.Metrics(size).descent);
  }
}

// Fonts that load the same files share one read of each (the render system's and the
// interface's); a file changed on disk since is read again.
TEST_F(FontTest, FontsOfTheSameFilesShareOneReadUntilAFileChanges) {
  namespace fs = std::filesystem;
  fs::path from = "/usr/share/fonts/truetype/dejavu";
  if (const char* env = std::getenv("FENNICK_FONT_DIR"); env && *env) from = env;
  testsupport::TempDir dir("fennick-font-share");
  const fs::path regular = dir.path() / "Regular.ttf";
  fs::copy_file(from / "DejaVuSans.ttf", regular);
  const std::string path = regular.string();
  Font first;
  ASSERT_TRUE(first.Load(path, "", "", ""));
  const float width = first.MeasureText("PULL", 40).x;

  // Same size and time, other bytes: a second font still gets the bytes the first one read.
  const auto size = fs::file_size(regular);
  const auto written = fs::last_write_time(regular);
  {
    std::ofstream out(regular, std::ios::binary | std::ios::trunc);
    out << std::string(static_cast<size_t>(size), 'x');
  }
  fs::last_write_time(regular, written);
  Font second;
  ASSERT_TRUE(second.Load(path, "", "", ""));
  EXPECT_EQ(second.MeasureText("PULL", 40).x, width);

  // A file replaced by another font is read afresh.
  fs::remove(regular);
  fs::copy_file(from / "DejaVuSans-Bold.ttf", regular);
  Font third;
  ASSERT_TRUE(third.Load(path, "", "", ""));
  EXPECT_EQ(third.MeasureText("PULL", 40).x, rs().font().MeasureText("PULL", 40, FontStyle::Bold).x);
  EXPECT_NE(third.MeasureText("PULL", 40).x, width);
}

}  // namespace
