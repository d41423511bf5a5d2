/*
 * Stands in for a drawing renderer by recording what it is asked to do. Draw calls gather in the
 * current frame until Clear, Present copies them out as the last frame, and textures exist only as
 * sizes.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <limits>

namespace engine {

TextureId NullRenderer::CreateTexture(int width, int height, const uint8_t*) {
  if (width <= 0 || height <= 0) return 0;
  textures_.push_back({width, height});
  // The id is the slot's index plus one, which leaves 0 for failure. Slots are blanked rather than
  // removed, so other ids stay valid.
  return static_cast<TextureId>(textures_.size());
}

void NullRenderer::DestroyTexture(TextureId id) {
  if (id > 0 && static_cast<size_t>(id) <= textures_.size()) textures_[static_cast<size_t>(id) - 1] = {};
}

TextureInfo NullRenderer::GetTextureInfo(TextureId id) const {
  if (id > 0 && static_cast<size_t>(id) <= textures_.size()) return textures_[static_cast<size_t>(id) - 1];
  return {};
}

void NullRenderer::Clear(Color) { frame_.clear(); }

void NullRenderer::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty()) return;
  if (!recordBounds_) {
    frame_.push_back({texture, static_cast<int>(vertices.size()), static_cast<int>(indices.size()), Rect{}, clipped_});
    return;
  }
  // Starting from inverted extremes lets the first vertex set all four bounds.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  frame_.push_back({texture, static_cast<int>(vertices.size()), static_cast<int>(indices.size()),
                    Rect{x0, y0, x1 - x0, y1 - y0}, clipped_});
}

void NullRenderer::Present() {
  last_ = frame_;
  ++presented_;
}

int NullRenderer::liveTextures() const {
  // Destroyed slots have width 0, while creation refuses such sizes, so width alone tells them
  // apart.
  return static_cast<int>(std::count_if(textures_.begin(), textures_.end(), [](const TextureInfo& t) { return t.width > 0; }));
}

}  // namespace engine
