// The art files: every sprite has its baked picture at the size the catalogue expects, and a picture
// that is missing or unreadable is reported and drawn as a visible stand-in while the game goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& path) {
  // The 24 bytes are the 8-byte signature, the length and type of the IHDR chunk (4 each), then
  // width and height (4 each), which puts the width at byte 16 and the height at 20.
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // A file shorter than 24 bytes sets the stream's fail state and ends here too. Of the signature
  // only the three letters are compared.
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  // PNG stores its numbers with the high byte first: 0, 0, 2, 28 gives 2 * 256 + 28 = 540.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

// Adds up the regular files directly in the folder; files in subfolders are not counted.
uintmax_t FolderBytes(const fs::path& dir) {
  uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

TEST(ArtFiles, EverySpriteHasItsBakedPictureAtItsSizeAndTheFoldersStaySmall) {
  const fs::path baked = SpriteCatalogue::BakedArtFolder();
  const fs::path sources = fs::path(FENNICK_SOURCE_DIR) / "assets" / "art";
  // File stems that some sprite refers to. Several sprites may share one file, while their names
  // must differ, which is why the two sets are treated differently.
  std::set<std::string> used;
  std::set<std::string> names;
  for (const SpriteArt& a : BuiltinSpriteArt()) {
    EXPECT_TRUE(names.insert(a.name).second) << "two sprites named " << a.name;
    used.insert(fs::path(a.file).stem().string());
    EXPECT_TRUE(fs::exists(sources / (fs::path(a.file).stem().string() + ".svg"))) << a.file;
    const auto [w, h] = PngSize(baked / a.file);
    EXPECT_EQ(w, a.width) << a.file;
    EXPECT_EQ(h, a.height) << a.file;
  }
  // The check in the other direction: an SVG that no sprite refers to fails the test, so a source
  // has to be deleted along with its last sprite.
  for (const auto& e : fs::directory_iterator(sources)) {
    if (e.path().extension() == ".svg") {
      EXPECT_TRUE(used.count(e.path().stem().string())) << "unused " << e.path();
    }
  }
  EXPECT_LT(FolderBytes(sources), 1024u * 1024u);
  EXPECT_LT(FolderBytes(baked), 2u * 1024u * 1024u);
}

// Gives each test a private, empty art folder to put in front of the baked one or to use alone,
// and gathers the error lines logged meanwhile. Tests set the folders before StartPresentation, so
// the catalogue sees them when it loads.
class ArtFallbackTest : public rendertest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The folder list belongs to SpriteCatalogue and not to the engine, so it outlives a test and
    // has to be put back in TearDown.
    saved_ = SpriteCatalogue::ArtFolders();
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("fennick-art-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must go before the fixture does. The folder is deleted
    // last, once the presentation has stopped and the catalogue no longer points at it.
    Log::RemoveSink(sink_);
    StopPresentation(eng());
    EngineFixture::TearDown();
    SpriteCatalogue::SetArtFolders(saved_);
    fs::remove_all(dir_);
  }
  // The colour at the centre of `sprite` drawn alone on black.
  std::array<int, 3> CentreOf(const char* sprite) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // Ten units back, so that the sprite at the origin lies in front of the camera.
    camGo->transform().SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::black();
    GameObject::Create("picture")->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    eng().Frame(1.0f / 60);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // No colour channel can be -1, so a failed read misses the lower bounds the tests set on the
    // red channel.
    if (!rs().renderer().ReadPixels(px, w, h)) return {-1, -1, -1};
    // Index of the first byte of the middle pixel. At 540 x 960 that is (480 * 540 + 270) * 4 =
    // 1037880.
    const size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  bool Logged(const std::string& part) const {
    for (const auto& e : errors_)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<fs::path> saved_;
  fs::path dir_;
  int sink_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(ArtFallbackTest, ACorruptPictureIsReportedAndShowsTheStandIn) {
  { std::ofstream(dir_ / "coin.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really a picture"; }
  // Folders are searched in order, so the corrupt coin.png hides the baked one, and every picture
  // absent from dir_ falls through to the baked folder.
  SpriteCatalogue::SetArtFolders({dir_, SpriteCatalogue::BakedArtFolder()});
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  const Sprite* coin = rs().sprites().Get("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_NE(coin->texture, 0);
  // The corrupt file has no size to offer, yet the sprite keeps its usual 128, so layouts that
  // depend on it do not shift.
  EXPECT_EQ(coin->size().x, 128);
  EXPECT_TRUE(Logged((dir_ / "coin.png").string())) << "no error line names the corrupt file";
  EXPECT_TRUE(Logged("\"Coin\" shows a stand-in"));
  const auto c = CentreOf("Coin");
  EXPECT_GT(c[0], 200);  // magenta
  EXPECT_LT(c[1], 40);
  EXPECT_GT(c[2], 200);
  // The other pictures come from the next folder as usual.
  EXPECT_FALSE(Logged("heart.png"));
}

// Unlike the corrupt file above, this one passes a look at its header, so the failure can come as
// late as the decoding of its pixels.
TEST_F(ArtFallbackTest, APictureThatFailsToDecodeAfterAGoodHeaderShowsTheStandInWhenDrawn) {
  // A true PNG signature and IHDR chunk (128x128), then nothing a decoder can use.
  const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0,    0,   0,   128, 0,    0,    0,    128, 8, 6, 0, 0, 0, 0, 0, 0};
  {
    // The enclosing block closes the stream, so the whole file is on disk before the presentation
    // starts.
    std::ofstream out(dir_ / "coin.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out << "broken";
  }
  SpriteCatalogue::SetArtFolders({dir_, SpriteCatalogue::BakedArtFolder()});
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  const Sprite* coin = rs().sprites().Get("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->size().x, 128);
  const auto c = CentreOf("Coin");
  EXPECT_GT(c[0], 200);  // magenta
  EXPECT_LT(c[1], 40);
  EXPECT_GT(c[2], 200);
  // Looked for only after the frame is drawn, since the sound header may put off the failure until
  // the pixels are needed.
  EXPECT_TRUE(Logged("\"Coin\" shows a stand-in"));
}

TEST_F(ArtFallbackTest, AMissingPictureIsReportedOnceAndTheGameStillHasTheSprite) {
  // The empty folder stands alone here, so no picture can be found at all.
  SpriteCatalogue::SetArtFolders({dir_});
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  // The result is dropped; the call makes sure the catalogue is there, and its errors logged,
  // before they are checked.
  rs().sprites();
  EXPECT_TRUE(Logged("art file heart.png not found in " + dir_.string()));
  const Sprite* heart = rs().sprites().Get("Heart");
  ASSERT_NE(heart, nullptr);
  EXPECT_NE(heart->texture, 0);
  // Taken after the first start. The restart below meets the same missing files and must leave
  // this count as it is.
  const size_t lines = errors_.size();
  StopPresentation(eng());
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  rs().sprites();
  EXPECT_EQ(errors_.size(), lines) << "each missing file is reported once";

  // With the baked folder behind it the real picture shows.
  SpriteCatalogue::SetArtFolders({dir_, SpriteCatalogue::BakedArtFolder()});
  // A fresh start makes the catalogue load again, this time with the new folder list.
  StopPresentation(eng());
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  const auto c = CentreOf("Heart");
  EXPECT_GT(c[0], 180);  // red
  EXPECT_LT(c[1], 120);
  EXPECT_LT(c[2], 140);
}

}  // namespace
