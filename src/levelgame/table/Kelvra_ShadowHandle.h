#pragma once
// A ball's flat shadow and its projector object (the holder of the block-ball sprite), both made
// at the ball's first frame and placed every frame away from the camera's line, as if the ball
// were lit from the viewer's side.
#include "engine/core/Core.h"
#include "engine/core/Resources.h"

class Kelvra_PositionHandle;

class Kelvra_ShadowHandle : public engine::Component {
 public:
  static constexpr float kShadowScale = 0.14f;
  static constexpr int kShadowOrder = 0;  // the shadow sorts with the ball by depth
  static constexpr float kBlockColliderRadius = 0.27f;  // world units: the ball's 0.21 and a margin

  engine::Ref<engine::GameObject> _table;
  engine::Resources::Factory shadowTemplate;     // builds the shadow under the given parent
  engine::Resources::Factory projectorTemplate;  // builds the projector; its first child holds the block sprite
  engine::Ref<engine::GameObject> _shadow;
  engine::Ref<engine::GameObject> _projector;
  engine::Ref<Kelvra_PositionHandle> _lockedposition;
  float offset = 0.08f;
  int _Layermasks = 0;

  void DisableShadows();
  void ResetShadows();
  engine::GameObject* ReturnProjector();

  // Shadow and projector templates of the level's balls.
  static engine::GameObject* MakeShadow(engine::Transform* parent);
  static engine::GameObject* MakeProjector(engine::Transform* parent);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Place();
  bool ShouldShow() const;
};
