// Picture files read with SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <mutex>

#include "engine/render/SpriteArt.h"

namespace engine {

bool LoadArtFile(const std::filesystem::path& path, ArtPixels& out, std::string& error) {
  static std::once_flag init;
  // call_once keeps the setup to a single run even when several threads load their first picture
  // together.
  std::call_once(init, [] { IMG_Init(IMG_INIT_PNG); });
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such file";
    return false;
  }
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
    error = rgba ? "empty picture" : SDL_GetError();
    if (rgba) SDL_FreeSurface(rgba);
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t row = static_cast<size_t>(out.width) * 4;
  out.rgba.resize(row * static_cast<size_t>(out.height));
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Copied row by row because the surface's pitch may exceed width * 4, while `out` is tightly
  // packed: a picture 3 pixels wide takes 12 bytes a row there.
  for (int y = 0; y < out.height; ++y)
    std::copy_n(src + static_cast<ptrdiff_t>(y) * rgba->pitch, row, out.rgba.data() + row * static_cast<size_t>(y));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// SDL keeps per-thread data such as the error text; this frees the calling thread's own, so it has
// to run on the thread that is ending.
void EndArtThread() { SDL_TLSCleanup(); }

}  // namespace engine
