/*
 * Both setters ignore a null body and wake it last, after the new velocity is in place; only
 * AddVelocity puts it to sleep first.
 */
#include "engine/physics/Rigidbody.h"
#include "src/common/Extends.h"

namespace Veskato {

void Extends::AddVelocity(engine::Rigidbody* body, engine::Vector3 velocity) {
  if (!body) return;
  body->Sleep();
  body->SetVelocity(velocity);
  body->WakeUp();
}

void Extends::UpdateVelocity(engine::Rigidbody* body, engine::Vector3 velocity) {
  if (!body) return;
  body->SetVelocity(velocity);
  body->WakeUp();
}

}  // namespace Veskato
