/*
 * Looks up the gate's collider on each call, without caching it.
 */
#include "src/levelgame/table/RemoveCollider.h"

#include "engine/physics/Collider.h"

engine::Collider* RemoveCollider::GateCollider() const { return GetComponent<engine::Collider>(); }
