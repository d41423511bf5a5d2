// imagecheck: tells whether a PNG shows a drawn frame. Prints the size and the number of distinct
// colours; exits 0 when that number reaches --min-colours, 1 when the image is blank or below it,
// 2 when it cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace {

// Distinct RGBA values of `surface` (converted to 32-bit RGBA first); -1 when it cannot convert.
long CountColours(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return -1;
  std::unordered_set<std::uint32_t> colours;
  SDL_LockSurface(rgba);
  const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) colours.insert(row[x]);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return static_cast<long>(colours.size());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"imagecheck: fails on a missing, unreadable or blank PNG"};
  std::string path;
  long minColours = 16;
  app.add_option("image", path, "PNG file")->required();
  app.add_option("--min-colours", minColours, "Fewest distinct colours a drawn frame has")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "imagecheck: no PNG support: %s\n", IMG_GetError());
    return 2;
  }
  SDL_Surface* image = IMG_Load(path.c_str());
  if (!image) {
    std::fprintf(stderr, "imagecheck: cannot read %s: %s\n", path.c_str(), IMG_GetError());
    IMG_Quit();
    return 2;
  }
  const int w = image->w, h = image->h;
  const long colours = w > 0 && h > 0 ? CountColours(image) : 0;
  SDL_FreeSurface(image);
  IMG_Quit();
  if (colours < 0) {
    std::fprintf(stderr, "imagecheck: cannot convert the pixels of %s\n", path.c_str());
    return 2;
  }
  const bool ok = colours >= minColours;
  std::printf("imagecheck: %s: %dx%d, %ld distinct colours (%s, at least %ld wanted)\n", path.c_str(), w, h, colours,
              ok ? "drawn" : "blank", minColours);
  return ok ? 0 : 1;
}
