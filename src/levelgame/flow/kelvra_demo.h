#pragma once
// The catch area beneath the level's table. A potted ball drops beneath the cloth and falls; when
// one reaches this area (and the cue ball is not in hand) it is stopped, and a potted object ball
// is taken off the table. The cue ball is stopped too should it ever fall this far.
#include "engine/core/Core.h"

class kelvra_demo : public engine::Component {
 public:
  // The area's near face, along +z (the table plane is at z = -0.28). A potted ball starts falling
  // 3 below the cloth and its pot completes within 1.25 s of game time, by which it has fallen
  // less than 8: the area is deep enough never to meet a pot before it completes.
  static constexpr float kTop = 20.0f;
  static constexpr float kDepth = 200.0f;
  static constexpr float kWidth = 400.0f;  // far wider than any table, for balls pushed clear of a pocket

  // The area of the level scene: a trigger box on the table features' layer.
  static kelvra_demo* Build();

  void OnTriggerEnter(engine::Collider& other) override;
};
