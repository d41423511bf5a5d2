/*
 * Holds the fixed table of sprite images with their names, files and pixel sizes, and supplies
 * ball colours, a size reader for PNG files and a checkerboard picture. The table is built once
 * and then shared by reference. ReadArtSize looks at just the start of a file, so a size can be
 * learned without decoding the image. MissingArt makes its pixels from a width and height alone
 * and reads no file.
 */
#include "engine/render/SpriteArt.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>

namespace engine {

namespace {

SpriteArt Icon(std::string name, std::string file) { return {std::move(name), std::move(file), 128, 128}; }

std::vector<SpriteArt> MakeTable() {
  std::vector<SpriteArt> art = {
      // Plain shapes, tinted by the game.
      {"WhitePixel", "white_pixel.png", 4, 4},
      {"Square", "square.png", 32, 32, {}, 32},
      {"Circle", "circle.png", 128, 128, {}, 128},
      {"Ring", "ring.png", 128, 128, {}, 128},
      {"Dot", "dot.png", 16, 16},
      {"Panel", "panel.png", 96, 96, {32, 32, 32, 32}},
      {"PanelOutline", "panel_outline.png", 96, 96, {32, 32, 32, 32}},
      {"Button", "button.png", 96, 96, {32, 32, 32, 32}},
      {"ButtonPressed", "button_pressed.png", 96, 96, {32, 32, 32, 32}},
      {"Pill", "pill.png", 128, 64, {32, 32, 32, 32}},
      {"Gradient", "gradient.png", 8, 128},
      {"Shadow", "shadow.png", 64, 64, {}, 64},
      {"Particle", "particle.png", 32, 32, {}, 32},
      {"Glow", "glow.png", 128, 128, {}, 128},
      {"AimLine", "aim_line.png", 32, 8},
      // Icons.
      Icon("Coin", "coin.png"),
      Icon("Heart", "heart.png"),
      Icon("Star", "star.png"),
      Icon("StarOutline", "star_outline.png"),
      Icon("Lock", "lock.png"),
      // A block ball's lock with the hits it still needs.
      Icon("Block1", "block1.png"),
      Icon("Block2", "block2.png"),
      Icon("Block3", "block3.png"),
      Icon("Settings", "settings.png"),
      Icon("Pause", "pause.png"),
      Icon("Play", "play.png"),
      Icon("Arrow", "arrow.png"),
      Icon("Cross", "cross.png"),
      Icon("Plus", "plus.png"),
      Icon("Undo", "undo.png"),
      Icon("Lightning", "lightning.png"),
      Icon("Hand", "hand.png"),
      Icon("Music", "music.png"),
      Icon("Sound", "sound.png"),
      Icon("Vibration", "vibration.png"),
      Icon("Mail", "mail.png"),
      // Booster badges: lightning, longer aim, undo, cue ball in hand.
      Icon("BoosterLightning", "booster_lightning.png"),
      Icon("BoosterAim", "booster_aim.png"),
      Icon("BoosterUndo", "booster_undo.png"),
      Icon("BoosterHand", "booster_hand.png"),
      // Rewards and store.
      Icon("CoinStack", "coin_stack.png"),
      Icon("GiftBox", "gift_box.png"),
      // Table.
      {"Pocket", "pocket.png", 128, 128, {}, 128},
      {"Cue", "cue.png", 512, 24, {}, 100, {1.0f, 0.5f}},
      {"TableCloth", "table_cloth.png", 64, 64, {}, 64},
      // The rail frame, one unit square: the table stretches it to its border.
      {"Wood", "wood.png", 512, 512, {}, 512},
      // Map.
      {"PinOpen", "pin_open.png", 160, 160, {}, 160},
      {"PinLocked", "pin_locked.png", 160, 160, {}, 160},
      {"PinHalo", "pin_halo.png", 256, 256, {}, 256},
      {"PathDot", "path_dot.png", 48, 48, {}, 48},
      {"Tree", "tree.png", 160, 160, {}, 160},
      {"Pine", "pine.png", 160, 160, {}, 160},
      {"Bush", "bush.png", 160, 160, {}, 160},
      {"Cloud", "cloud.png", 256, 144, {}, 256},
      {"Avatar", "avatar.png", 128, 128, {}, 128},
      // The win popup's character.
      {"Mascot", "mascot.png", 256, 256, {}, 256},
  };
  // Runs from 0 to 15 inclusive and adds two entries a number, 32 in all: n = 9 gives Ball9 from
  // ball9.png and BallIcon9 from ball_icon9.png.
  for (int n = 0; n <= 15; ++n) {
    const std::string k = std::to_string(n);
    art.push_back({"Ball" + k, "ball" + k + ".png", 256, 128, {}, 128});
    art.push_back({"BallIcon" + k, "ball_icon" + k + ".png", 192, 192, {}, 192});
  }
  return art;
}

}  // namespace

const std::vector<SpriteArt>& BuiltinSpriteArt() {
  // Built on the first call, even when threads race for it, and kept until the program ends, so
  // callers may hold the reference.
  static const std::vector<SpriteArt> table = MakeTable();
  return table;
}

Color BallColor(int n) {
  static const Color kColors[8] = {{0.97f, 0.96f, 0.92f, 1}, {0.98f, 0.78f, 0.08f, 1}, {0.10f, 0.25f, 0.78f, 1},
                                   {0.86f, 0.12f, 0.10f, 1}, {0.42f, 0.16f, 0.58f, 1}, {0.98f, 0.48f, 0.08f, 1},
                                   {0.05f, 0.52f, 0.26f, 1}, {0.52f, 0.10f, 0.12f, 1}};
  // 8 is handled first because it has no entry: n > 8 is false for it, so the last line would read
  // kColors[8], past the end of the array.
  if (n == 8) return {0.06f, 0.06f, 0.07f, 1};
  if (n <= 0 || n > 15) return kColors[0];
  // 9 to 15 repeat the colours of 1 to 7: 9 gives entry 1, 15 gives entry 7.
  return kColors[n > 8 ? n - 8 : n];
}

// width and height are written only on success, so the caller's values survive a false.
bool ReadArtSize(const std::filesystem::path& path, int& width, int& height) {
  // Signature, then the IHDR chunk: length, "IHDR", width and height (big-endian).
  std::array<unsigned char, 24> h{};
  std::ifstream in(path, std::ios::binary);
  // All 24 bytes must arrive, so a file that is absent or shorter than that stops here.
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, h.begin()) || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' ||
      h[15] != 'R')
    return false;
  // Widens each byte to 32 unsigned bits before shifting, so a high top byte cannot reach int's
  // sign bit. Bytes 0, 0, 2, 0 give 512.
  auto be = [&h](size_t at) {
    return static_cast<uint32_t>(h[at]) << 24 | static_cast<uint32_t>(h[at + 1]) << 16 |
           static_cast<uint32_t>(h[at + 2]) << 8 | static_cast<uint32_t>(h[at + 3]);
  };
  const uint32_t w = be(16), hh = be(20);
  // Checked while still unsigned, so the casts below cannot turn negative.
  if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(hh);
  return true;
}

ArtPixels MissingArt(int width, int height) {
  ArtPixels p{std::max(1, width), std::max(1, height), {}};
  p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
  // Checks are a quarter of the shorter side, at least 2 pixels: 96x64 gives 16, so six across and
  // four down.
  const int cell = std::max(2, std::min(p.width, p.height) / 4);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // With a cell of 16, x = 16 and y = 0 give 1 + 0, which is odd, so that pixel is black.
      const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      uint8_t* px =
          p.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
      px[0] = magenta ? 255 : 0;
      px[1] = 0;
      px[2] = magenta ? 255 : 0;
      px[3] = 255;
    }
  return p;
}

}  // namespace engine
