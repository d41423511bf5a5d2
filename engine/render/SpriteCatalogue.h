#pragma once
// Named sprites (panels, buttons, icons, balls, table and map pieces) loaded from the art files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class Font;
class Renderer;

class SpriteCatalogue {
 public:
  SpriteCatalogue();
  ~SpriteCatalogue();
  SpriteCatalogue(const SpriteCatalogue&) = delete;
  SpriteCatalogue& operator=(const SpriteCatalogue&) = delete;

  // Makes every sprite of the art table as textures of `renderer`, reading each picture file once per
  // process. A file that is missing or not a picture is logged as an error and its sprite shows a
  // magenta check. A renderer without pixels gets the sprites' sizes only. Safe to call again after a
  // renderer change. Returns before the pictures are decoded: the sizes come from the files' headers
  // and each texture takes its pixels just before it is first drawn. A file that fails to decode is
  // logged then (or at Clear) and shows the stand-in.
  void Build(Renderer& renderer, Font* font = nullptr);

  // Folders searched in order for each picture file; the default is the build's baked art.
  static void SetArtFolders(std::vector<std::filesystem::path> folders);
  static std::vector<std::filesystem::path> ArtFolders();
  static std::filesystem::path BakedArtFolder();
  bool built() const { return built_; }

  // nullptr (logged once per name) when there is no such sprite.
  const Sprite* Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  // "Ball0" (cue ball) .. "Ball15".
  const Sprite* Ball(int number) const;
  std::vector<std::string> Names() const;

  // Adds (or replaces) a sprite from an RGBA buffer (row-major from the top).
  const Sprite* Add(std::string name, int width, int height, const std::vector<uint8_t>& rgba,
                    SpriteBorder border = {}, float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f});
  // Releases the textures.
  void Clear();

 private:
  struct Pending;
  const Sprite* AddSprite(std::string name, int width, int height, const std::vector<uint8_t>& rgba,
                          SpriteBorder border, float pixelsPerUnit, Vector2 pivot);
  // Waits for the decoding threads.
  void FinishPending();
  std::shared_ptr<Pending> pending_;
  Renderer* renderer_ = nullptr;
  bool built_ = false;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  mutable std::set<std::string, std::less<>> missingLogged_;
};

}  // namespace engine
