// imagecheck: tells whether a PNG shows a drawn frame. Prints the size and the number of distinct
// colours; exits 0 when that number reaches --min-colours, 1 when the image is blank or below it,
// 2 when it cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// Pixels of `a` and `b` (same size) whose colour differs by more than `tolerance` in a channel;
// -1 when the sizes differ or the pixels cannot be read.
long CountDiffering(SDL_Surface* a, SDL_Surface* b, int tolerance) {
  SDL_Surface* pa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* pb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
  long differing = -1;
  if (pa && pb && pa->w == pb->w && pa->h == pb->h) {
    differing = 0;
    for (int y = 0; y < pa->h; ++y) {
      const auto* ra = static_cast<const std::uint8_t*>(pa->pixels) + static_cast<std::ptrdiff_t>(y) * pa->pitch;
      const auto* rb = static_cast<const std::uint8_t*>(pb->pixels) + static_cast<std::ptrdiff_t>(y) * pb->pitch;
      for (int x = 0; x < pa->w * 4; x += 4) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(ra[x + c] - rb[x + c]) > tolerance;
        differing += differs;
      }
    }
  }
  if (pa) SDL_FreeSurface(pa);
  if (pb) SDL_FreeSurface(pb);
  return differing;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"imagecheck: fails on a missing, unreadable or blank PNG"};
  std::string path;
  long minColours = 16;
  app.add_option("image", path, "PNG file")->required();
  app.add_option("--min-colours", minColours, "Fewest distinct colours a drawn frame has")->check(CLI::PositiveNumber);
  std::string compare;
  int tolerance = 8;
  app.add_option("--compare", compare, "Second PNG: print how many pixels differ from it");
  app.add_option("--tolerance", tolerance, "Channel difference a pixel may have and still count as the same");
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
  if (!compare.empty()) {
    SDL_Surface* other = IMG_Load(compare.c_str());
    const long differing = other ? CountDiffering(image, other, tolerance) : -1;
    if (other) SDL_FreeSurface(other);
    if (differing < 0) {
      std::fprintf(stderr, "imagecheck: cannot compare %s with %s\n", path.c_str(), compare.c_str());
      SDL_FreeSurface(image);
      IMG_Quit();
      return 2;
    }
    std::printf("imagecheck: %ld of %d pixels differ from %s by more than %d (%.2f %%)\n", differing, w * h,
                compare.c_str(), tolerance, 100.0 * static_cast<double>(differing) / std::max(1, w * h));
  }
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
