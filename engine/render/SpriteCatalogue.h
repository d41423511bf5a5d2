#pragma once
// Named sprites generated in code at start (panels, buttons, icons, balls, table parts).
#include <cstdint>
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
  // Generates every built-in sprite as textures of `renderer`. Safe to call again after a renderer change.
  void Build(Renderer& renderer, Font* font = nullptr);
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
  Renderer* renderer_ = nullptr;
  bool built_ = false;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  mutable std::set<std::string, std::less<>> missingLogged_;
};

}  // namespace engine
