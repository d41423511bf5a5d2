/*
 * Builds the shadow and projector objects of a ball and keeps them beside it. Start makes both
 * through the templates, without a parent, so they don't inherit the ball's rotation or scale and
 * have to be moved, hidden and destroyed by this component. Update first settles the shadow's
 * scale and whether the two are active, then Place positions them from the ball and the camera.
 * ReturnProjector hands the projector to callers and links its contact counter to the ball when
 * that is needed.
 */
#include "src/levelgame/table/Kelvra_ShadowHandle.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/TableBuilder.h"
#include "src/levelgame/table/TableFeatures.h"

using engine::Vector3;

namespace {

// Without a render system the renderer is still added, with no picture set, so the callers can go
// on to set its order.
engine::SpriteRenderer* Sprite(engine::GameObject* go, const char* name, engine::Color colour) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sortingLayerName = TableBuilder::kSortingLayer;
  if (auto* rs = engine::RenderSystem::TryGet()) r->sprite = rs->sprites().Get(name);
  r->color = colour;
  return r;
}

engine::Camera* ViewCamera() {
  if (auto* game = Kelvra_GameHandler::Instance(); game && game->main_camera) return game->main_camera.get();
  return engine::Camera::main();
}

}  // namespace

engine::GameObject* Kelvra_ShadowHandle::MakeShadow(engine::Transform* parent) {
  // The object is scaled 0.14; its picture is sized so that the shadow is a little wider than the ball.
  engine::GameObject* shadow = engine::GameObject::Create("Shadow", parent);
  engine::GameObject* picture = engine::GameObject::Create("ShadowPicture", &shadow->transform());
  // Update gives the parent the scale kShadowScale, so the picture ends up at 4.4 x 0.14 = 0.616
  // of its sprite's own size. Changing either number changes the shadow's width.
  picture->transform().SetLocalScale({4.4f, 4.4f, 1});
  Sprite(picture, "Shadow", {1, 1, 1, 0.9f})->sortingOrder = kShadowOrder;
  return shadow;
}

engine::GameObject* Kelvra_ShadowHandle::MakeProjector(engine::Transform* parent) {
  engine::GameObject* projector = engine::GameObject::Create("Projector", parent);
  // This has to stay the projector's first child: Start and Place reach the block sprite through
  // GetChild(0), not by name.
  engine::GameObject* holder = engine::GameObject::Create("BlockSprite", &projector->transform());
  holder->transform().SetLocalScale({0.42f, 0.42f, 1});
  Sprite(holder, "Lock", engine::Color::white());
  holder->SetActive(false);
  // The block collider: a trigger a little wider than the ball that counts the other balls' contacts.
  engine::GameObject* block = engine::GameObject::Create("BlockCollider", &projector->transform());
  block->SetLayer(Kelvra_StaticData::kFeatureLayer);
  auto* sphere = block->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(kBlockColliderRadius);
  sphere->SetIsTrigger(true);
  sphere->SetEnabled(false);
  // The counter gets its collider here, but its Ball is filled in later by ReturnProjector. The
  // sphere starts disabled, so it takes no contacts until something enables it.
  block->AddComponent<Kelvra_BlockCollider>()->CapsuleColliders = sphere;
  return projector;
}

void Kelvra_ShadowHandle::Start() {
  _lockedposition = GetComponent<Kelvra_PositionHandle>();
  if (shadowTemplate) _shadow = shadowTemplate(nullptr);
  if (projectorTemplate) _projector = projectorTemplate(nullptr);
  bool cue = _lockedposition && _lockedposition->IsWhiteBall;
  if (!cue) _Layermasks = 1 << gameObject().layer();
  // The cue ball's block sprite is switched off whatever state the template left it in.
  if (cue && _projector && _projector->transform().childCount() > 0)
    _projector->transform().GetChild(0)->gameObject().SetActive(false);
  // Placed at once, so that the new objects don't stand at their creation point until the first
  // Update.
  Place();
  if (_lockedposition) _lockedposition->SetSprites();
}

void Kelvra_ShadowHandle::OnDestroy() {
  // Shadow and projector stand at the root; they go with their ball.
  if (_shadow) engine::Destroy(_shadow.get());
  if (_projector) engine::Destroy(_projector.get());
}

// A missing position handle or an inactive ball hides both objects. A missing mesh renderer does
// not; a renderer that exists but is disabled does. The depth test relies on z growing away from
// the viewer, with 1 unit of tolerance past the table's plane.
bool Kelvra_ShadowHandle::ShouldShow() const {
  if (!_lockedposition || !_lockedposition->IsActivated) return false;
  auto* renderer = _lockedposition->m_meshrenderer.get();
  if (renderer && !renderer->isActiveAndEnabled()) return false;
  // A ball moved beneath the cloth (potted) is out of sight, and so is its shadow.
  return transform().position().z <= Kelvra_GameHandler::zaxis + 1.0f;
}

void Kelvra_ShadowHandle::Update() {
  Vector3 scale = transform().localScale();
  bool zero = scale.x == 0 || scale.y == 0 || scale.z == 0;
  if (_shadow) {
    // One zero axis is enough to count the ball as vanished. Any other ball scale leaves the
    // shadow at its fixed size, so it does not follow a ball that is growing or shrinking.
    float s = zero ? 0.0f : kShadowScale;
    _shadow->transform().SetLocalScale({s, s, s});
  }
  bool show = ShouldShow();
  // Activity is settled before Place, which skips inactive objects; an object shown again is
  // therefore positioned in the same frame. SetActive is called on a change and not repeated every
  // frame.
  if (_shadow && _shadow->activeSelf() != show) _shadow->SetActive(show);
  if (_projector && _projector->activeSelf() != show) _projector->SetActive(show);
  Place();
}

// The unit vector d runs from the camera to the ball, so its x and y grow towards the edges of the
// view. With the camera at (0, 0, -10), a ball at (3, 0, 0) and offset 0.08, d.x is about 0.287:
// the shadow moves 0.023 outwards to x = 3.023 and the projector inwards to 2.977. The block
// sprite ignores the shift and stays centred on the ball at z = -2.
void Kelvra_ShadowHandle::Place() {
  Vector3 ball = transform().position();
  Vector3 d;
  if (engine::Camera* cam = ViewCamera()) d = (ball - cam->transform().position()).normalized();
  if (_shadow && _shadow->activeSelf())
    _shadow->transform().SetPosition({ball.x + d.x * offset, ball.y + d.y * offset, ball.z + offset});
  if (_projector && _projector->activeSelf()) {
    _projector->transform().SetPosition(
        {ball.x - d.x * offset, ball.y - d.y * offset, transform().localPosition().z - 0.51f});
    if (_projector->transform().childCount() > 0)
      _projector->transform().GetChild(0)->SetPosition({ball.x, ball.y, -2});
  }
}

// The hiding lasts until the next Update, where ShouldShow decides again.
void Kelvra_ShadowHandle::DisableShadows() {
  if (_shadow) _shadow->SetActive(false);
  if (_projector) _projector->SetActive(false);
}

// Detaches both objects from any parent they were given meanwhile, so that Place again works on
// objects standing at the root.
void Kelvra_ShadowHandle::ResetShadows() {
  if (_shadow) _shadow->transform().SetParent(nullptr);
  if (_projector) _projector->transform().SetParent(nullptr);
  Place();
  // Back to the ordinary order: in this renderer depth decides, and a raised order would draw the
  // shadow over its ball.
  if (_shadow)
    if (auto* r = _shadow->GetComponentInChildren<engine::SpriteRenderer>(true)) r->sortingOrder = kShadowOrder;
}

// The counter is linked to its ball when the ball is not the cue ball and still has hits to take.
// The projector is returned in either case, and is null if none was made.
engine::GameObject* Kelvra_ShadowHandle::ReturnProjector() {
  if (_lockedposition && !_lockedposition->IsWhiteBall && _lockedposition->HitCounts > 0 && _projector)
    if (auto* block = _projector->GetComponentInChildren<Kelvra_BlockCollider>(true)) block->Ball = _lockedposition;
  return _projector.get();
}
