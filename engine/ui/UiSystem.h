#pragma once
// Lays out every canvas, keeps the frame's draw list (which is also the raycast order), feeds the
// pointer to the current EventSystem and draws the canvases after the world.
//   BeginFrame (after input): layout, draw list, pointer events -> a click reaches its button in the
//   frame of the release. Layout (frame step 8): layout and draw list again. Drawing happens in the
//   render system's overlay pass, canvases back to front by (camera before overlay, sorting layer,
//   sorting order, creation), graphics in hierarchy order.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/Font.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;
class EventSystem;
class Graphic;
class Renderer;
class Transform;
struct UiBatch;  // the layout's working records (UiSystem.cpp)
struct UiVisit;

struct UiDrawItem {
  Ref<Graphic> graphic;
  Canvas* root = nullptr;    // the root canvas: screen mapping
  Canvas* canvas = nullptr;  // the nearest canvas: its raycaster decides hits
  float alpha = 1;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;  // screen pixels, origin bottom-left
};

class UiSystem : public System {
 public:
  UiSystem();
  ~UiSystem() override;

  // The interface system of the current engine (created on first use).
  static UiSystem& Get();
  static UiSystem* Find();

  int Order() const override { return 900; }  // before the render system
  void BeginFrame() override;
  void Layout() override;
  void Render() override;

  // Screen in pixels: the set size, else the render system's, else 1080x1920.
  Vector2 screenSize() const;
  void SetScreenSize(Vector2 size);
  void ClearScreenSize() { screenOverride_.reset(); }

  // Fits root canvases to the screen, runs layout groups, rebuilds the draw list.
  void LayoutNow();
  // Valid until the next layout; entries may read empty after objects are destroyed.
  const std::vector<UiDrawItem>& drawList() const { return drawList_; }

  // Topmost graphic hit at a screen point; empty result when nothing is hit.
  RaycastResult Raycast(Vector2 screen) const;
  // Every hit, topmost first.
  void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const;

  // Draws every canvas with the renderer (the render hook).
  void Draw(Renderer& renderer);
  // Draw calls the last Draw made (tests).
  int lastDrawCount() const { return lastDrawCount_; }

  EventSystem* currentEventSystem() const;
  void AddEventSystem(EventSystem* es);
  void RemoveEventSystem(EventSystem* es);

  // Stored for the game's multi-touch switch; the desktop has one pointer.
  bool multiTouchEnabled = false;

  // Font used to measure text (same faces as the render system's).
  Font& measureFont();

 private:
  void BuildDrawList(const std::vector<Canvas*>& roots);
  // Sets draw list entry i (i <= size) to `item` drawing g.
  void Place(size_t i, Graphic* g, UiDrawItem item);
  // Whether draw item i takes a pointer at `screen` (out filled when it does).
  bool Hits(size_t i, Vector2 screen, RaycastResult& out) const;
  // What the frame's layout saw (BeginFrame skips a layout that would change nothing).
  struct LaidOut {
    std::int64_t frame = -1;
    std::uint64_t stamp = 0;
    Vector2 screen;
    Vector2 pointer;
  } laidOut_;
  void EnsureRenderHook();

  std::optional<Vector2> screenOverride_;
  std::vector<UiDrawItem> drawList_;
  // The layout's working lists, kept to reuse their storage.
  std::vector<Canvas*> roots_;
  std::vector<UiBatch> batches_;
  std::vector<std::pair<Transform*, UiVisit>> stack_;
  std::vector<Ref<Canvas>> canvases_;  // every canvas, inactive ones too
  std::uint64_t canvasesStamp_ = 0;
  std::vector<Ref<EventSystem>> eventSystems_;
  Font measureFont_;
  bool measureFontTried_ = false;
  int drawCallbackId_ = 0;
  int lastDrawCount_ = 0;
  std::shared_ptr<UiSystem*> self_;  // lets the render hook outlive this system safely
};

}  // namespace engine
