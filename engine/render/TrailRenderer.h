#pragma once
// A fading strip through the positions the transform passed in the last `time` seconds.
#include <deque>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class TrailRenderer : public WorldRenderer {
 public:
  float time = 0.5f;
  float startWidth = 0.2f, endWidth = 0;
  Color startColor = Color::white(), endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;
  bool emitting = true;
  const Sprite* texture = nullptr;

  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  void LateUpdate() override;
  void Draw(DrawContext& ctx) override;

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  std::deque<Point> points_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
