// Picture files read with libpng, for programs built without SDL_image.
#include <png.h>

#include <system_error>

#include "engine/render/SpriteArt.h"

namespace engine {

// Fills `out` only after a full decode, so a failed read leaves it unchanged.
bool LoadArtFile(const std::filesystem::path& path, ArtPixels& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such file";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  // Set before PNG_IMAGE_SIZE, which derives the buffer size from it: four bytes per pixel, so 2x3
  // needs 24.
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    error = "empty picture";
    return false;
  }
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows from the top, as ArtPixels expects.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(rgba);
  return true;
}

// This reader keeps nothing per thread, but the catalogue's helper threads still call it.
void EndArtThread() {}

}  // namespace engine
