/*
 * Tests whether a spot is free in two steps: setposition moves the probe and enables its sphere,
 * then CheckPosition queries the overlap and disables it again. Each test needs its own
 * setposition call first.
 */
#include "src/levelgame/table/CheckOverlapPosition.h"

#include <array>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

void CheckOverlapPosition::Awake() {
  sphere = GetComponent<engine::SphereCollider>();
  temptransform = &transform();
}

void CheckOverlapPosition::setposition(engine::Vector3 new_position) {
  if (temptransform) temptransform->SetPosition(new_position);
  if (sphere) sphere->SetEnabled(true);
}

bool CheckOverlapPosition::CheckPosition() {
  engine::Transform& t = transform();
  // Half the world x scale: a scale of 0.42 gives 0.21.
  float radius = std::fabs(t.lossyScale().x) * 0.5f;
  std::array<engine::Collider*, 16> found{};
  int n = engine::Physics::OverlapSphere(t.position(), radius, found, layermarks);
  int others = 0;
  engine::Collider* only = nullptr;
  for (int i = 0; i < n; ++i) {
    if (found[static_cast<size_t>(i)] == sphere.get()) continue;  // never itself
    ++others;
    only = found[static_cast<size_t>(i)];
  }
  // No collider at all also counts as blocked, since the cloth itself must be found. The others ==
  // 1 test comes first because only is null when nothing was found.
  bool blocked = !(others == 1 && only->gameObject().name() == "tablesurface");
  if (sphere) sphere->SetEnabled(false);
  return blocked;
}
