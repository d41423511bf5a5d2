// Picture files decode to the same straight-alpha pixels whichever picture reader the program links.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteCatalogue.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 3 x 2 RGBA picture: red, half-transparent green, clear blue / four values of each kind.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00, 0x00, 0x00,
    0x1e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x40, 0x14, 0x03,
    0x97, 0x88, 0x9c, 0xc6, 0x89, 0x14, 0xa3, 0xff, 0x8c, 0x4c, 0xcc, 0x2c, 0x00, 0x6d, 0xe7, 0x07, 0x48, 0x86,
    0xe5, 0x18, 0x4c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(ArtDecode, APictureGivesItsPixelsAndABrokenOneAnError) {
  testsupport::TempDir dir;
  const fs::path tiny = fs::path(dir.path()) / "tiny.png";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read back.
  std::ofstream(tiny, std::ios::binary).write(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng);
  ArtPixels px;
  std::string error;
  ASSERT_TRUE(LoadArtFile(tiny, px, error)) << error;
  EXPECT_EQ(px.width, 3);
  EXPECT_EQ(px.height, 2);
  // Top row first, four bytes a pixel. The clear pixel keeps its blue of 255, and 10, 20, 30 at
  // alpha 40 comes back unscaled; a reader that left the colours multiplied by alpha would give
  // about 2, 3, 5.
  const std::vector<uint8_t> want = {255, 0,  0,  255, 0,   255, 0,  128, 0, 0, 255, 0,
                                     10,  20, 30, 40,  200, 100, 50, 255, 1, 2, 3,   4};
  EXPECT_EQ(px.rgba, want);

  const fs::path cut = fs::path(dir.path()) / "cut.png";
  // The first 40 bytes hold the 8-byte signature, the whole 25-byte IHDR chunk and 7 bytes of the
  // next chunk, so the size can be read but there is no pixel data.
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(kTinyPng), 40);
  EXPECT_FALSE(LoadArtFile(cut, px, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(LoadArtFile(fs::path(dir.path()) / "none.png", px, error));
  // The string still held the message from the cut file, so the exact match also shows that a new
  // failure replaces the old text.
  EXPECT_EQ(error, "no such file");
}

TEST(ArtDecode, EveryBakedPictureDecodesAtTheSizeItsHeaderGives) {
  const fs::path baked = SpriteCatalogue::BakedArtFolder();
  for (const SpriteArt& a : BuiltinSpriteArt()) {
    int w = 0, h = 0;
    // The size is read separately from the decode below, so the two ways of learning it are
    // checked against each other.
    ASSERT_TRUE(ReadArtSize(baked / a.file, w, h)) << a.file;
    ArtPixels px;
    std::string error;
    ASSERT_TRUE(LoadArtFile(baked / a.file, px, error)) << a.file << ": " << error;
    EXPECT_EQ(px.width, w) << a.file;
    EXPECT_EQ(px.height, h) << a.file;
    EXPECT_EQ(px.rgba.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4) << a.file;
  }
}

}  // namespace
