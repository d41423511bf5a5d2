#pragma once
// The game's art: each sprite's name, its picture file and how it is sliced and scaled.
// The pictures are baked from the SVG sources in assets/art/ to PNG files of the size given here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

struct SpriteArt {
  std::string name;
  std::string file;  // PNG file name without folder ("coin.png")
  int width;
  int height;
  SpriteBorder border;
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};
};

// Every sprite of the game.
const std::vector<SpriteArt>& BuiltinSpriteArt();
// Colour of ball n (1..15; 0 is the white cue ball).
Color BallColor(int number);

// Pixels of a picture file as straight-alpha RGBA rows from the top.
struct ArtPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Reads a PNG file; false with `error` set when it is missing or unreadable.
bool LoadArtFile(const std::filesystem::path& path, ArtPixels& out, std::string& error);
// The size a PNG file's header gives, without decoding it; false when the file is not a readable PNG.
bool ReadArtSize(const std::filesystem::path& path, int& width, int& height);
// Frees what the picture reader keeps for the calling thread; call at the end of a helper thread.
void EndArtThread();
// A magenta and black check of the given size: what a sprite shows when its file cannot be read.
ArtPixels MissingArt(int width, int height);

}  // namespace engine
