#include "engine/render/SpriteCatalogue.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteArt.h"

namespace engine {

void SpriteCatalogue::Build(Renderer& renderer, Font* font) {
  Clear();
  renderer_ = &renderer;
  const bool paint = renderer.hasPixels();
  for (SpriteArt& a : BuiltinSpriteArt(font)) {
    if (paint) {
      PixelCanvas canvas(a.width, a.height);
      a.paint(canvas);
      Add(a.name, a.width, a.height, canvas.rgba(), a.border, a.pixelsPerUnit, a.pivot);
    } else {
      Add(a.name, a.width, a.height, {}, a.border, a.pixelsPerUnit, a.pivot);
    }
  }
  built_ = true;
}

const Sprite* SpriteCatalogue::Get(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  if (missingLogged_.insert(std::string(name)).second)
    Log::Warning("SpriteCatalogue: no sprite named \"" + std::string(name) + "\"");
  return nullptr;
}

bool SpriteCatalogue::Has(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

const Sprite* SpriteCatalogue::Ball(int number) const { return Get("Ball" + std::to_string(number)); }

std::vector<std::string> SpriteCatalogue::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : sprites_) out.push_back(k);
  return out;
}

const Sprite* SpriteCatalogue::Add(std::string name, int width, int height, const std::vector<uint8_t>& rgba,
                                   SpriteBorder border, float pixelsPerUnit, Vector2 pivot) {
  if (!renderer_ || width <= 0 || height <= 0) return nullptr;
  const bool sized = rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  TextureId tex = renderer_->CreateTexture(width, height, sized ? rgba.data() : nullptr);
  auto s = std::make_unique<Sprite>();
  s->name = name;
  s->texture = tex;
  s->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  s->textureSize = {static_cast<float>(width), static_cast<float>(height)};
  s->border = border;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) {
    // Keep the Sprite object (pointers to it stay valid); swap its texture.
    renderer_->DestroyTexture(it->second->texture);
    *it->second = *s;
    return it->second.get();
  }
  const Sprite* raw = s.get();
  sprites_.emplace(std::move(name), std::move(s));
  return raw;
}

void SpriteCatalogue::Clear() {
  if (renderer_)
    for (auto& [k, s] : sprites_) renderer_->DestroyTexture(s->texture);
  // Sprites stay (pointers held by renderers remain valid); they point at no texture until rebuilt.
  for (auto& [k, s] : sprites_) s->texture = 0;
  renderer_ = nullptr;
  built_ = false;
}

}  // namespace engine
