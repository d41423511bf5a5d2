/*
 * Turns the canvas trees into one flat draw list ordered back to front, which is drawn forwards
 * and scanned backwards for pointer hits. LayoutNow finds the root canvases, fits them to the
 * screen, runs the layout and calls BuildDrawList, which sorts canvases into batches and walks
 * each tree with its group state and clip. BeginFrame renews that list if needed before the event
 * system reads it; Layout renews it again and records the state that lets the next BeginFrame skip
 * the work. Drawing happens in a callback given to the render system, so Render itself is empty.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

// State handed down from an object to its children during the walk: combined group values, the
// clip in screen pixels (meaningful only while clipped is set) and the closest enabled canvas.
struct UiVisit {
  CanvasGroup::State group;
  bool clipped = false;
  Rect clip;
  Canvas* nearest = nullptr;
};

// One canvas whose graphics are drawn as a unit. For a root canvas, canvas and root are the same;
// for a nested one, root supplies the screen mapping and the overlay flag, while layer and order
// are its own.
struct UiBatch {
  Canvas* canvas;
  Canvas* root;
  bool overlay;
  int layer;
  int order;
  size_t seq;
};

namespace {

constexpr Vector2 kDefaultScreen{1080, 1920};

// Sorting layers when no render system exists (the render system's default list).
int FallbackLayerIndex(const std::string& name) {
  static const char* kLayers[] = {"Background", "Default", "tableLayer", "Foreground", "Popup", "UI"};
  for (int i = 0; i < 6; ++i)
    if (name == kLayers[i]) return i;
  return 1;
}

int LayerIndex(const std::string& name) {
  Engine* e = Engine::TryCurrent();
  RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  return rs ? rs->SortingLayerIndex(name) : FallbackLayerIndex(name);
}

template <class T>
bool HasEnabled(const GameObject& go) {
  for (auto& c : go.components())
    if (ComponentCast<T>(c.get()) && !c->IsDestroying() && c->isActiveAndEnabled()) return true;
  return false;
}

// Rectangles that do not meet give a zero size, not a negative one: x spans 0 to 100 and 150 to
// 250 give x0 = 150 and width max(0, 100 - 150) = 0. Since a and b are copies, out may be the same
// variable as either, as callers rely on.
bool Intersect(Rect a, Rect b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return true;
}

// The upright box around the four projected corners. A rotated mask therefore clips to its
// bounding box, not to its slanted edges.
Rect ScreenRectOf(const RectTransform& rt, const Canvas& root) {
  auto corners = rt.GetWorldCorners();
  Vector2 lo = root.WorldToScreen(corners[0]), hi = lo;
  for (Vector3 w : corners) {
    Vector2 s = root.WorldToScreen(w);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool IsMask(const GameObject& go) { return HasEnabled<RectMask2D>(go) || HasEnabled<Mask>(go); }

// What the draw-list walk looks for in a component, by its class (the first that applies, in
// this order): found once per class, then read from a table instead of five casts.
enum Role : uint8_t { kNoRole = 0, kCanvas, kGroup, kMask, kRectMask, kGraphic, kUnknown };

Role RoleOf(Component* c) {
  static std::vector<uint8_t> roles;  // by class index
  const std::uint32_t index = c->classIndex();
  // Index 0 is never cached; callers that get kUnknown must do the casts themselves.
  if (index == 0) return kUnknown;
  if (index < roles.size() && roles[index] != kUnknown) return static_cast<Role>(roles[index]);
  Role r = kNoRole;
  if (ComponentCast<Canvas>(c))
    r = kCanvas;
  else if (ComponentCast<CanvasGroup>(c))
    r = kGroup;
  else if (ComponentCast<Mask>(c))
    r = kMask;
  else if (ComponentCast<RectMask2D>(c))
    r = kRectMask;
  else if (ComponentCast<Graphic>(c))
    r = kGraphic;
  // Slots for classes not met yet are filled with kUnknown, so each is still examined when it
  // first turns up instead of being taken for kNoRole.
  if (roles.size() <= index) roles.resize(index + 1, kUnknown);
  roles[index] = r;
  return r;
}

Canvas* EnabledCanvas(const GameObject& go) {
  for (const auto& owned : go.components()) {
    const Role role = RoleOf(owned.get());
    if (role != kCanvas && role != kUnknown) continue;
    if (Canvas* c = ComponentCast<Canvas>(owned.get()); c && !c->IsDestroying() && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

// Adds a batch for each enabled sorting-override canvas below t, parents before children. The
// recursion continues below such a canvas, so an override inside an override gets its own batch
// too. An inactive object ends the search in its branch.
void CollectNested(Transform& t, Canvas* root, std::vector<UiBatch>& out, size_t& seq) {
  for (Transform* c : t.children()) {
    GameObject& go = c->gameObject();
    if (!go.activeInHierarchy() || go.IsDestroying()) continue;
    if (Canvas* cv = EnabledCanvas(go); cv && cv->overrideSorting)
      out.push_back({cv, root, root->renderMode == RenderMode::ScreenSpaceOverlay || !root->eventCamera(),
                     LayerIndex(cv->sortingLayerName), cv->sortingOrder, seq++});
    CollectNested(*c, root, out, seq);
  }
}

}  // namespace

UiSystem::UiSystem() : self_(std::make_shared<UiSystem*>(this)) {}

UiSystem::~UiSystem() { *self_ = nullptr; }

UiSystem& UiSystem::Get() { return Engine::Current().GetSystem<UiSystem>(); }

UiSystem* UiSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindSystem<UiSystem>() : nullptr;
}

Vector2 UiSystem::screenSize() const {
  if (screenOverride_) return *screenOverride_;
  Engine* e = Engine::TryCurrent();
  if (RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr)
    return {static_cast<float>(rs->screenWidth()), static_cast<float>(rs->screenHeight())};
  return kDefaultScreen;
}

// A size with a zero or negative side removes the override, and screenSize goes back to the render
// system's size or the default.
void UiSystem::SetScreenSize(Vector2 size) {
  if (size.x > 0 && size.y > 0)
    screenOverride_ = size;
  else
    screenOverride_.reset();
}

Font& UiSystem::measureFont() {
  if (!measureFontTried_) {
    // Set before loading, so a load that fails is not repeated on every call.
    measureFontTried_ = true;
    measureFont_.LoadDefault();
  }
  return measureFont_;
}

void UiSystem::BeginFrame() {
  // The last frame's layout stands for a pointer that has done nothing since, as long as no
  // object came, went active or inactive and the screen kept its size.
  const InputSystem& in = Engine::Current().input();
  // Only the layout of the frame just before can stand: one recorded in frame 41 serves the start
  // of frame 42 but not of 43. A held button or a scroll also forces a new one, even when the
  // pointer has not moved.
  const bool stands = laidOut_.frame >= 0 && laidOut_.frame + 1 == Time::frameCount() &&
                      laidOut_.stamp == Engine::AppearanceStamp() && laidOut_.screen == screenSize() &&
                      laidOut_.pointer == in.PointerPosition() && !in.PointerDown(false) && !in.PointerUp(false) &&
                      !in.PointerHeld() && in.Scroll() == 0;
  if (!stands) LayoutNow();
  if (EventSystem* es = currentEventSystem()) es->Process();
}

void UiSystem::Layout() {
  LayoutNow();
  // BeginFrame compares these four values with the current ones. LayoutNow called on its own does
  // not record them.
  laidOut_ = {Time::frameCount(), Engine::AppearanceStamp(), screenSize(), Engine::Current().input().PointerPosition()};
  EnsureRenderHook();
}

void UiSystem::Render() {}

void UiSystem::LayoutNow() {
  Engine& e = Engine::Current();
  Vector2 screen = screenSize();
  // Every canvas in creation order, found again only when components may have come or gone.
  if (canvasesStamp_ != Engine::AppearanceStamp()) {
    canvases_.clear();
    for (Canvas* c : e.FindObjectsOfType<Canvas>(true)) canvases_.emplace_back(c);
    canvasesStamp_ = Engine::AppearanceStamp();
  }
  // Kept from frame to frame for its storage; a layout callback that lays out again gets its own.
  std::vector<Canvas*> roots;
  roots.swap(roots_);
  roots.clear();
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* c = ref.get(); c && !c->IsDestroying() && c->gameObject().activeInHierarchy())
      if (c->isRootCanvas() && c->rectTransform()) roots.push_back(c);
  // All roots get their screen size before any layout runs, so rebuilding works with the final
  // canvas rectangles.
  for (Canvas* c : roots) c->FitToScreen(screen);
  if (ILayoutController::LiveCount() > 0)
    for (Canvas* c : roots)
      if (Ref<Canvas> alive{c}; alive.IsLive()) LayoutRebuilder::Rebuild(*c->rectTransform(), false);
  BuildDrawList(roots);
  // Gives the storage back only after the list is built, since the walk still reads roots.
  roots_.swap(roots);
}

void UiSystem::BuildDrawList(const std::vector<Canvas*>& roots) {
  // Only a canvas with overrideSorting below a root makes a batch of its own: without any, the
  // walk that looks for them is skipped. canvases_ holds every canvas, inactive ones too.
  bool anyOverride = false;
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->overrideSorting) anyOverride = true;
  size_t drawn = 0;
  std::vector<UiBatch>& batches = batches_;
  batches.clear();
  size_t seq = 0;
  for (Canvas* root : roots) {
    if (!Ref<Canvas>(root).IsLive() || !root->isRootCanvas()) continue;
    // A canvas set to use a camera but without one is treated as an overlay.
    bool overlay = root->renderMode == RenderMode::ScreenSpaceOverlay || !root->eventCamera();
    batches.push_back({root, root, overlay, LayerIndex(root->sortingLayerName), root->sortingOrder, seq++});
    if (anyOverride) CollectNested(root->transform(), root, batches, seq);
  }
  // seq is unique: the order is total, as a stable sort would give it.
  std::sort(batches.begin(), batches.end(), [](const UiBatch& a, const UiBatch& b) {
    // Camera canvases sort before overlays and so end up beneath them, whatever their layer: an
    // overlay of order 0 covers a camera canvas of order 100. Layer, order and then discovery
    // order decide among the rest.
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  std::vector<std::pair<Transform*, UiVisit>>& stack = stack_;  // one for every batch's walk
  for (const UiBatch& b : batches) {
    UiVisit st;
    Transform& start = b.canvas->transform();
    // The walk begins at the batch's own canvas, so groups and masks further up would be missed.
    // They are gathered here, which keeps a nested sorting canvas faded and clipped by its
    // ancestors.
    if (Transform* p = start.parent()) {
      st.group = CanvasGroup::Combined(*p);
      for (Transform* a = p; a; a = a->parent()) {
        if (!IsMask(a->gameObject())) continue;
        RectTransform* rt = AsRect(*a);
        if (!rt) continue;
        Rect r = ScreenRectOf(*rt, *b.root);
        if (st.clipped)
          Intersect(st.clip, r, st.clip);
        else
          st.clip = r;
        st.clipped = true;
      }
    }
    stack.clear();
    stack.push_back({&start, st});
    while (!stack.empty()) {
      // Copied, because pop_back destroys the entry. It also means that changes to s reach this
      // object's descendants but not its siblings.
      auto [t, s] = stack.back();
      stack.pop_back();
      GameObject& go = t->gameObject();
      if (!go.activeInHierarchy() || go.IsDestroying()) continue;
      // One pass over the object's components for its canvas, groups and masks, then its graphics.
      Canvas* cv = nullptr;
      Mask* m = nullptr;  // the first mask, enabled or not
      // These flags spare the second pass over the components for objects without a group or a
      // graphic.
      bool mask = false, hasGroup = false, hasGraphic = false;
      for (const auto& owned : go.components()) {
        Component* c = owned.get();
        if (c->IsDestroying()) continue;
        Role role = RoleOf(c);
        if (role == kUnknown) {  // not registered yet: ask the casts
          role = ComponentCast<Canvas>(c)        ? kCanvas
                 : ComponentCast<CanvasGroup>(c) ? kGroup
                 : ComponentCast<Mask>(c)        ? kMask
                 : ComponentCast<RectMask2D>(c)  ? kRectMask
                 : ComponentCast<Graphic>(c)     ? kGraphic
                                                 : kNoRole;
        }
        switch (role) {
          case kCanvas:
            if (Canvas* k = ComponentCast<Canvas>(c); !cv && k->isActiveAndEnabled()) cv = k;
            break;
          case kGroup:
            hasGroup = true;
            break;
          case kMask:
            if (!m) m = ComponentCast<Mask>(c);
            mask = mask || c->isActiveAndEnabled();
            break;
          case kRectMask:
            mask = mask || c->isActiveAndEnabled();
            break;
          case kGraphic:
            hasGraphic = true;
            break;
          default:
            break;
        }
      }
      if (cv) {
        // Leaves out the whole subtree, which would otherwise be listed twice. The canvas the
        // batch starts from is exempt, or its own batch would be empty.
        if (t != &start && cv->overrideSorting) continue;  // drawn as its own batch
        s.nearest = cv;
      }
      if (hasGroup)
        for (const auto& owned : go.components()) {
          CanvasGroup* g = ComponentCast<CanvasGroup>(owned.get());
          if (!g || g->IsDestroying() || !g->isActiveAndEnabled()) continue;
          // Drops what was inherited before this group's own values are applied. Otherwise alphas
          // multiply: 0.5 from above and 0.8 here give 0.4.
          if (g->ignoreParentGroups) s.group = {};
          s.group.alpha *= g->alpha;
          s.group.interactable = s.group.interactable && g->interactable;
          s.group.blocksRaycasts = s.group.blocksRaycasts && g->blocksRaycasts;
        }
      // A hidden mask graphic is still listed, with alpha 0: Draw skips it, but Hits does not look
      // at alpha, so it can still take the pointer.
      bool hideOwn = m && m->isActiveAndEnabled() && !m->showMaskGraphic;
      if (hasGraphic)
        for (const auto& owned : go.components()) {
          Graphic* g = ComponentCast<Graphic>(owned.get());
          if (!g || g->IsDestroying() || !g->isActiveAndEnabled()) continue;
          Place(drawn++, g,
                {{}, b.root, s.nearest, hideOwn ? 0.0f : s.group.alpha, s.group.blocksRaycasts, s.clipped, s.clip});
        }
      // The clip is narrowed after the object's own graphics were placed, so a mask cuts its
      // descendants and not itself. Nested masks intersect, so the clip can only shrink on the way
      // down.
      if (mask)
        if (RectTransform* rt = AsRect(*t)) {
          Rect r = ScreenRectOf(*rt, *b.root);
          if (s.clipped)
            Intersect(s.clip, r, s.clip);
          else
            s.clip = r;
          s.clipped = true;
        }
      // Children in sibling order: push in reverse.
      const auto& kids = t->children();
      for (size_t i = kids.size(); i-- > 0;) stack.push_back({kids[i], s});
    }
  }
  // Cuts off what remains of a longer previous list: with 40 entries before and 25 placed now, the
  // last 15 go.
  drawList_.resize(drawn);
}

// Expects i to be at most the list's size; BuildDrawList ensures this by counting up from 0
// without gaps.
void UiSystem::Place(size_t i, Graphic* g, UiDrawItem item) {
  if (i == drawList_.size()) {
    item.graphic = Ref<Graphic>(g);
    drawList_.push_back(std::move(item));
    return;
  }
  // The entry of the last list at this place keeps its handle when it holds the same graphic.
  UiDrawItem& at = drawList_[i];
  if (at.graphic.get() == g)
    item.graphic = std::move(at.graphic);
  else
    item.graphic = Ref<Graphic>(g);
  at = std::move(item);
}

// The graphic's own state is checked afresh, since it may have changed after the list was built,
// while the clip and blocksRaycasts are as of that build. The raycaster must sit on the nearest
// canvas: a nested canvas without one takes no hits even if the root has one.
bool UiSystem::Hits(size_t i, Vector2 screen, RaycastResult& out) const {
  const UiDrawItem& it = drawList_[i];
  Graphic* g = it.graphic.get();
  if (!g || g->IsDestroying() || !g->raycastTarget || !g->isActiveAndEnabled() || !it.blocksRaycasts) return false;
  if (!it.canvas || !HasEnabled<GraphicRaycaster>(it.canvas->gameObject())) return false;
  if (it.clipped && !it.clip.Contains(screen)) return false;
  if (!g->ContainsScreenPoint(screen)) return false;
  out.gameObject = &g->gameObject();
  out.graphic = g;
  out.canvas = it.canvas;
  out.screenPosition = screen;
  // The place in the draw list serves as depth, so a larger value means drawn later, on top.
  out.depth = static_cast<int>(i);
  return true;
}

RaycastResult UiSystem::Raycast(Vector2 screen) const {
  // The first of RaycastAll's hits: the scan stops there.
  RaycastResult r;
  for (size_t i = drawList_.size(); i-- > 0;)
    if (Hits(i, screen, r)) return r;
  return {};
}

void UiSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const {
  out.clear();
  for (size_t i = drawList_.size(); i-- > 0;) {
    RaycastResult r;
    if (Hits(i, screen, r)) out.push_back(std::move(r));
  }
}

void UiSystem::EnsureRenderHook() {
  // Layout calls this every time, but a nonzero id means the callback is already registered.
  // Without a render system nothing is stored, and the next Layout tries again.
  if (drawCallbackId_) return;
  Engine* e = Engine::TryCurrent();
  RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  if (!rs) return;
  // The callback holds a weak handle, not this, so it does nothing once the system is destroyed.
  std::weak_ptr<UiSystem*> weak = self_;
  drawCallbackId_ = rs->AddDrawCallback(DrawPass::Overlay, "UI", 0, [weak](Renderer& r) {
    if (auto p = weak.lock(); p && *p) (*p)->Draw(r);
  });
}

void UiSystem::Draw(Renderer& renderer) {
  lastDrawCount_ = 0;
  Engine* e = Engine::TryCurrent();
  RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  Font* font = rs ? &rs->font() : &measureFont();
  float rh = static_cast<float>(renderer.height());
  bool clipOn = false;
  const Canvas* mappedRoot = nullptr;
  std::optional<CameraMapping> map;
  for (const UiDrawItem& it : drawList_) {
    Graphic* g = it.graphic.get();
    // Objects can be destroyed or disabled between layout and drawing, so each entry is checked
    // again. Fully transparent ones are skipped here and not counted.
    if (!g || g->IsDestroying() || !g->isActiveAndEnabled() || it.alpha <= 0 || !it.root) continue;
    if (it.clipped) {
      if (it.clip.width <= 0 || it.clip.height <= 0) continue;
      // Clips have their origin at the bottom left, the renderer at the top left. With a height of
      // 1920, a clip at y = 100 that is 200 high has yMax 300 and starts at 1920 - 300 = 1620.
      Rect px{it.clip.x, rh - it.clip.yMax(), it.clip.width, it.clip.height};
      renderer.SetClip(&px);
      clipOn = true;
    } else if (clipOn) {
      renderer.SetClip(nullptr);
      clipOn = false;
    }
    // The mapping is worked out again only when the root differs from the previous entry's, as
    // neighbouring entries often share one.
    if (it.root != mappedRoot) {
      mappedRoot = it.root;
      map = UiPainter::MappingOf(*it.root);
    }
    UiPainter painter{renderer, *it.root, font, it.alpha, map};
    g->Draw(painter);
    ++lastDrawCount_;
  }
  // The clip must not stay set for whatever is drawn after the interface.
  if (clipOn) renderer.SetClip(nullptr);
}

EventSystem* UiSystem::currentEventSystem() const {
  // The first usable system in order of adding wins; a disabled one is passed over but keeps its
  // place.
  for (const Ref<EventSystem>& r : eventSystems_)
    if (EventSystem* es = r.get(); es && !es->IsDestroying() && es->isActiveAndEnabled()) return es;
  return nullptr;
}

void UiSystem::AddEventSystem(EventSystem* es) {
  // Removing first prevents duplicates and sends a system added again to the back of the queue.
  // Handles that have died are cleared along the way.
  std::erase_if(eventSystems_, [es](const Ref<EventSystem>& r) { return !r || r.get() == es; });
  eventSystems_.emplace_back(es);
}

void UiSystem::RemoveEventSystem(EventSystem* es) {
  std::erase_if(eventSystems_, [es](const Ref<EventSystem>& r) { return !r || r.get() == es; });
}

}  // namespace engine
