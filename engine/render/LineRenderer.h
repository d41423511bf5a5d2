#pragma once
// A polyline of quads with width and colour blended from start to end, and a scrolling texture.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

enum class LineTextureMode : uint8_t { Stretch, Tile };

class LineRenderer : public WorldRenderer {
 public:
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();
  const Sprite* texture = nullptr;  // the whole texture is used; nullptr draws solid colour
  LineTextureMode textureMode = LineTextureMode::Stretch;
  float tileLength = 1;       // world units per texture repeat in Tile mode
  Vector2 textureOffset{};    // added to the texture coordinate (u along the line)
  bool useWorldSpace = true;  // false: positions are local to the transform

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n);
  void SetPosition(int index, Vector3 p);  // out of range: ignored (logged)
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& ps) { positions_ = ps; }
  const std::vector<Vector3>& positions() const { return positions_; }

  void Draw(DrawContext& ctx) override;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

// Shared by line and trail drawing: a strip through world points with per-point width and colour.
void DrawStrip(DrawContext& ctx, TextureId texture, const std::vector<Vector3>& points, const std::vector<float>& widths,
               const std::vector<Color>& colors, const std::vector<float>& us, float vOffset,
               std::vector<Vertex>& vertices, std::vector<int>& indices);

}  // namespace engine
