/*
 * Draws frames from registered world renderers and draw callbacks through one replaceable
 * Renderer. Render makes sure the sprite catalogue exists, then DrawFrame sorts and draws the
 * world items, applies mask clips, runs the overlays on top, and the result is presented.
 * DrawFrame borrows its work lists from members by swapping and hands them back at the end, which
 * keeps their memory for the next frame. Font cache and sprites are tied to the current renderer
 * and are emptied before it is replaced.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

DrawContext::DrawContext(Renderer& r, const Camera& cam)
    : renderer(r), camera(cam), pixelsPerUnit(cam.pixelsPerUnit()), camPos_(cam.transform().position()),
      halfW_(r.width() * 0.5f), halfH_(r.height() * 0.5f) {
  // The inverse camera rotation turns world axes into camera axes. Two matrix rows are kept, for x
  // and y on the screen, and they are computed once, so they do not follow a camera that turns
  // while drawing.
  const Quaternion q = cam.transform().rotation().Inverse();
  const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  m00_ = 1 - (yy + zz), m01_ = xy - wz, m02_ = xz + wy;
  m10_ = xy + wz, m11_ = 1 - (xx + zz), m12_ = yz - wx;
}

RenderSystem::RenderSystem()
    : renderer_(std::make_unique<NullRenderer>()),
      layers_{"Background", "Default", "tableLayer", "Foreground", "Popup", "UI"} {
  font_.LoadDefault();
}

// The caches are emptied in the body, which runs before the members are destroyed, so the renderer
// still exists at that point.
RenderSystem::~RenderSystem() {
  font_.ClearCache();
  sprites_.Clear();
}

RenderSystem& RenderSystem::Get() { return Engine::Current().GetSystem<RenderSystem>(); }

// For callers that may run without a current engine; they get nullptr then.
RenderSystem* RenderSystem::TryGet() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->GetSystem<RenderSystem>() : nullptr;
}

// Null selects a NullRenderer, so renderer_ stays usable. The caches are cleared while the old
// renderer still exists, and the catalogue is rebuilt at once if it had been built; otherwise it
// waits for its first use.
void RenderSystem::SetRenderer(std::unique_ptr<Renderer> r) {
  if (!r) r = std::make_unique<NullRenderer>();
  font_.ClearCache();
  bool rebuild = sprites_.built();
  sprites_.Clear();
  renderer_ = std::move(r);
  hasPixels_ = renderer_->hasPixels();
  if (rebuild) sprites_.Build(*renderer_, &font_);
}

SpriteCatalogue& RenderSystem::sprites() {
  if (!sprites_.built()) sprites_.Build(*renderer_, &font_);
  return sprites_;
}

// Guarantees a "Default" layer, added at the very back when missing: {"Back", "Front"} becomes
// Default, Back, Front.
void RenderSystem::SetSortingLayers(std::vector<std::string> namesBackToFront) {
  if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") == namesBackToFront.end())
    namesBackToFront.insert(namesBackToFront.begin(), "Default");
  layers_ = std::move(namesBackToFront);
}

// An unknown name sorts as "Default".
int RenderSystem::SortingLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == "Default") return static_cast<int>(i);
  return 0;
}

int RenderSystem::AddDrawCallback(DrawPass pass, std::string sortingLayer, int order, DrawCallback draw) {
  int id = nextCallbackId_++;
  callbacks_.push_back(
      std::make_shared<const Callback>(Callback{id, pass, std::move(sortingLayer), order, std::move(draw)}));
  return id;
}

void RenderSystem::SetDrawCallbackOrder(int id, std::string sortingLayer, int order) {
  // A new entry: a frame being drawn keeps the old one.
  for (auto& c : callbacks_)
    if (c->id == id) c = std::make_shared<const Callback>(Callback{id, c->pass, sortingLayer, order, c->draw});
}

// Removal during a frame takes effect in the next one, since DrawFrame works on its own list of
// shared entries.
void RenderSystem::RemoveDrawCallback(int id) {
  std::erase_if(callbacks_, [id](const std::shared_ptr<const Callback>& c) { return c->id == id; });
}

void RenderSystem::Register(WorldRenderer* r) { world_.emplace_back(r); }

// Also drops references whose renderer is already gone.
void RenderSystem::Unregister(WorldRenderer* r) {
  std::erase_if(world_, [r](const Ref<WorldRenderer>& w) { return !w || w.get() == r; });
}

namespace {

bool InRange(const SpriteMask& m, int layer, int order, const RenderSystem& rs) {
  if (!m.isCustomRangeActive) return true;
  // Puts the layer above the full range of int orders, so one comparison covers both: layer 1 with
  // order -5 gives 2^32 - 5, still above the highest order in layer 0.
  auto key = [](int l, int o) { return static_cast<int64_t>(l) * (int64_t{1} << 32) + o; };
  int64_t k = key(layer, order);
  int64_t back = key(rs.SortingLayerIndex(m.backSortingLayerName), m.backSortingOrder);
  int64_t front = key(rs.SortingLayerIndex(m.frontSortingLayerName), m.frontSortingOrder);
  // The back limit is exclusive and the front limit inclusive.
  return k > back && k <= front;
}

template <class F>
void Guarded(const char* what, F&& f) {
  // One failing draw is logged and the frame goes on, so the clip is still reset and the borrowed
  // lists are still returned.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("Render: ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Render: ") + what + " failed");
  }
}

}  // namespace

void RenderSystem::NoteDrawn(std::string_view prefix, std::string_view name) {
  // The strings of earlier frames are reused: recording allocates nothing once warm.
  if (drawnCount_ == lastDrawOrder_.size()) lastDrawOrder_.emplace_back();
  std::string& s = lastDrawOrder_[drawnCount_++];
  s.assign(prefix);
  s.append(name);
}

void RenderSystem::DrawFrame() {
  Renderer& r = *renderer_;
  drawnCount_ = 0;
  std::erase_if(world_, [](const Ref<WorldRenderer>& w) { return !w; });
  Camera* cam = Camera::main();
  r.SetClip(nullptr);
  r.Clear(cam ? cam->backgroundColor : Color::black());

  // The frame's callbacks: they may add or remove callbacks while drawing. Taken into a local
  // list so that a callback drawing a frame itself (a screenshot) finds the member lists free.
  std::vector<std::shared_ptr<const Callback>> cbs;
  cbs.swap(drawingCallbacks_);
  // The copies share ownership, so a callback that removes itself is not destroyed while it runs.
  cbs.assign(callbacks_.begin(), callbacks_.end());
  std::vector<Item> items;
  items.swap(items_);
  items.clear();
  std::vector<SpriteMask*> masks;
  masks.swap(masks_);
  masks.clear();
  // Without a main camera the world pass is skipped, but overlays still draw over black.
  if (cam) {
    items.reserve(world_.size() + cbs.size());
    // Neighbours mostly share a layer: its index is looked up again only when the name changes.
    std::string_view lastLayer;
    int lastLayerIndex = -1;
    for (size_t i = 0; i < world_.size(); ++i) {
      WorldRenderer* w = world_[i].get();
      if (!w || !w->isVisible()) continue;
      if (w->isMask()) {
        // The cast is unchecked: a renderer whose isMask() returns true must be a SpriteMask.
        masks.push_back(static_cast<SpriteMask*>(w));
        continue;
      }
      // A renderer lost at a NaN depth sorts as if at 0, so that the order below stays total.
      const float z = w->transform().position().z;
      if (lastLayerIndex < 0 || w->sortingLayerName != lastLayer) {
        lastLayer = w->sortingLayerName;
        lastLayerIndex = SortingLayerIndex(lastLayer);
      }
      items.push_back({lastLayerIndex, w->sortingOrder, std::isnan(z) ? 0.0f : z, i, w, nullptr, 0});
    }
    // World callbacks sort at depth 0, and their sequence numbers follow those of the renderers,
    // so on a full tie they draw after them.
    for (size_t i = 0; i < cbs.size(); ++i)
      if (cbs[i]->pass == DrawPass::World)
        items.push_back({SortingLayerIndex(cbs[i]->layer), cbs[i]->order, 0, world_.size() + i, nullptr, &cbs[i]->draw,
                         cbs[i]->order});
    // Back to front: layer, order, then farther (larger z) first, then registration. The last key
    // is unique, so this is the one order a stable sort would give, without its buffer.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.seq < b.seq;
    });
    DrawContext ctx(r, *cam);
    for (const Item& it : items) {
      if (it.callback) {
        Guarded("draw callback", [&] { (*it.callback)(r); });
        if (recordDrawOrder_) NoteDrawn("#world:", std::to_string(it.callbackOrder));
        continue;
      }
      bool clip = false;
      // The clip is one rectangle around the masks whose range includes this item, so the space
      // between two separate masks also shows.
      if (it.renderer->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
        bool any = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (SpriteMask* m : masks) {
          if (!InRange(*m, it.layer, it.order, *this)) continue;
          Rect b = m->WorldBounds();
          // World y points up and pixel y down, so the top left pixel corner comes from yMax.
          Vector2 p0 = ctx.ToPixels({b.x, b.yMax(), 0}), p1 = ctx.ToPixels({b.xMax(), b.y, 0});
          if (!any) {
            x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
          } else {
            x0 = std::min(x0, p0.x), y0 = std::min(y0, p0.y), x1 = std::max(x1, p1.x), y1 = std::max(y1, p1.y);
          }
          any = true;
        }
        if (!any) continue;  // nothing to show through
        Rect c{x0, y0, x1 - x0, y1 - y0};
        r.SetClip(&c);
        clip = true;
      }
      Guarded("world renderer", [&] { it.renderer->Draw(ctx); });
      // Reset at once, or the next item without a mask would be clipped too.
      if (clip) r.SetClip(nullptr);
      if (recordDrawOrder_) NoteDrawn({}, it.renderer->gameObject().name());
    }
  }

  // Plain pointers are enough here because cbs owns the entries and is cleared after the overlays
  // have run.
  std::vector<const Callback*> overlays;
  overlays.swap(overlays_);
  overlays.clear();
  for (const auto& c : cbs)
    if (c->pass == DrawPass::Overlay) overlays.push_back(c.get());
  // Overlays ignore the sorting layer; equal orders keep the order of registration.
  std::stable_sort(overlays.begin(), overlays.end(), [](const Callback* a, const Callback* b) { return a->order < b->order; });
  for (const Callback* c : overlays) {
    // An earlier callback may have left a clip set.
    r.SetClip(nullptr);
    Guarded("overlay", [&] { c->draw(r); });
    if (recordDrawOrder_) NoteDrawn("#overlay:", std::to_string(c->order));
  }
  r.SetClip(nullptr);
  // Cuts off names left over from a longer earlier frame.
  if (recordDrawOrder_) lastDrawOrder_.resize(drawnCount_);
  // The lists go back for the next frame, emptied (the callbacks they hold are let go now).
  cbs.clear();
  drawingCallbacks_.swap(cbs);
  items_.swap(items);
  masks_.swap(masks);
  overlays_.swap(overlays);
}

// The catalogue is built even while drawing is off; in that case nothing is drawn or presented.
void RenderSystem::Render() {
  if (!sprites_.built()) sprites_.Build(*renderer_, &font_);
  if (!drawing_) return;
  DrawFrame();
  renderer_->Present();
}

void RenderSystem::EndFrame() { font_.EndFrame(); }

// The result depends on the engine seed and the number of earlier calls, so particle systems
// without their own seed must first start in the same order for a run to repeat. The unsigned
// products wrap around, the shift mixes high bits into low ones, and a result of 0 becomes 1.
uint64_t RenderSystem::NextRandomSeed() {
  uint64_t seed = Engine::TryCurrent() ? Engine::TryCurrent()->config().seed : 1;
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + (++seedCounter_) * 0xBF58476D1CE4E5B9ull;
  z ^= z >> 31;
  return z ? z : 1;
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) { return renderer_->SaveScreenshot(pngPath); }

}  // namespace engine
