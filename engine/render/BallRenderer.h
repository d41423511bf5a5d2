#pragma once
// A ball "mesh": a sphere of the object's scale whose texture turns with the transform's rotation.
// The texture is an equirectangular map (u around the y axis, v from top to bottom pole); the face
// at u = 0.5, v = 0.5 looks at the camera with no rotation.
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class BallRenderer : public WorldRenderer {
 public:
  const Sprite* mainTexture = nullptr;  // "_MainTex"
  Color color = Color::white();         // "_Color" / "_TintColor"
  float radius = 0.5f;                  // world units before the object's scale
  bool shading = true;                  // simple light from the upper left

  // Material-style access by property name ("_MainTex"; "_Color", "_TintColor").
  void SetTexture(std::string_view property, const Sprite* sprite);
  const Sprite* GetTexture(std::string_view property) const;
  void SetColor(std::string_view property, Color c);
  Color GetColor(std::string_view property) const;

  void Draw(DrawContext& ctx) override;

  static constexpr int kRings = 14;
  static constexpr int kSegments = 24;

 private:
  struct Face {
    float depth;
    int a;
  };
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<float> facing_;  // normal . view per vertex
  std::vector<Face> faces_;
};

}  // namespace engine
