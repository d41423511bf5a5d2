#pragma once
// Owns the current renderer, the sprite catalogue and the font, and draws every frame:
// the world (by sorting layer, then order in layer), then the screen overlays (the interface).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCatalogue.h"

namespace engine {

class Camera;
class SpriteMask;
class WorldRenderer;

// What a world renderer needs to place itself on screen.
struct DrawContext {
  DrawContext(Renderer& r, const Camera& cam);
  Renderer& renderer;
  const Camera& camera;
  float pixelsPerUnit;  // screen pixels per world unit
  // World point to renderer pixels (origin top-left, y down): the mapping of
  // Camera::WorldToScreenPoint with y flipped to the top-left origin.
  // The camera's inverse rotation is applied with Quaternion::operator*(Vector3)'s coefficients,
  // worked out once (same operations in the same order, so the same pixels).
  Vector2 ToPixels(Vector3 world) const {
    const Vector3 v = world - camPos_;
    const float lx = m00_ * v.x + m01_ * v.y + m02_ * v.z;
    const float ly = m10_ * v.x + m11_ * v.y + m12_ * v.z;
    return {halfW_ + lx * pixelsPerUnit, halfH_ - ly * pixelsPerUnit};
  }

 private:
  Vector3 camPos_;
  float m00_, m01_, m02_, m10_, m11_, m12_;
  float halfW_, halfH_;
};

enum class DrawPass : uint8_t {
  World,    // sorted with world renderers by (sorting layer, order)
  Overlay,  // after the world, by order (screen-space canvases)
};

using DrawCallback = std::function<void(Renderer&)>;

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // The render system of the current engine (created on first use).
  static RenderSystem& Get();
  static RenderSystem* TryGet();

  int Order() const override { return 1000; }
  void Render() override;
  void EndFrame() override;

  // The renderer; a null renderer of 540x960 until one is set. Setting one rebuilds the sprites.
  Renderer& renderer() { return *renderer_; }
  void SetRenderer(std::unique_ptr<Renderer> r);
  bool hasPixels() const { return hasPixels_; }
  int screenWidth() const { return renderer_->width(); }
  int screenHeight() const { return renderer_->height(); }

  SpriteCatalogue& sprites();
  Font& font() { return font_; }

  // Sorting layers, back to front. Unknown names sort as "Default".
  void SetSortingLayers(std::vector<std::string> namesBackToFront);
  const std::vector<std::string>& sortingLayers() const { return layers_; }
  int SortingLayerIndex(std::string_view name) const;

  // Extra drawing: returns an id for RemoveDrawCallback. For the Overlay pass only `order` counts.
  int AddDrawCallback(DrawPass pass, std::string sortingLayer, int order, DrawCallback draw);
  void SetDrawCallbackOrder(int id, std::string sortingLayer, int order);
  void RemoveDrawCallback(int id);

  // World renderers register themselves while they exist.
  void Register(WorldRenderer* r);
  void Unregister(WorldRenderer* r);

  // Draws one frame now without presenting (Render does this, then presents).
  void DrawFrame();
  // Screenshot of the last frame (false with the null renderer).
  bool SaveScreenshot(const std::string& pngPath);

  // Seeds for renderers with their own random source (particles): same engine seed, same sequence.
  uint64_t NextRandomSeed();

  // Debug hook: names of what was drawn last frame, in draw order (object names; "#overlay:<order>").
  // Recorded only while switched on (off by default: a frame then spends nothing on names).
  const std::vector<std::string>& lastDrawOrder() const { return lastDrawOrder_; }
  void SetRecordDrawOrder(bool on) { recordDrawOrder_ = on; }
  // Off: frames are not drawn nor presented (tools that only simulate the game).
  void SetDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }

 private:
  struct Callback {
    int id;
    DrawPass pass;
    std::string layer;
    int order;
    DrawCallback draw;
  };
  struct Item {
    int layer;
    int order;
    float z;
    size_t seq;
    WorldRenderer* renderer;  // or
    const DrawCallback* callback;
    int callbackOrder;
  };
  void NoteDrawn(std::string_view prefix, std::string_view name);

  std::unique_ptr<Renderer> renderer_;
  bool hasPixels_ = false;
  SpriteCatalogue sprites_;
  Font font_;
  std::vector<std::string> layers_;
  // Shared so that a frame's drawing keeps the callbacks it started with, whatever they add or remove.
  std::vector<std::shared_ptr<const Callback>> callbacks_;
  // The frame's working lists, kept to reuse their storage.
  std::vector<std::shared_ptr<const Callback>> drawingCallbacks_;
  std::vector<Item> items_;
  std::vector<SpriteMask*> masks_;
  std::vector<const Callback*> overlays_;
  size_t drawnCount_ = 0;
  int nextCallbackId_ = 1;
  std::vector<Ref<WorldRenderer>> world_;
  std::vector<std::string> lastDrawOrder_;
  bool recordDrawOrder_ = false;
  bool drawing_ = true;
  uint64_t seedCounter_ = 0;
};

}  // namespace engine
