/*
 * Forwards free functions to the PhysicsWorld of the current engine, so game code needs no world
 * pointer. Settings calls read or write the world's PhysicsSettings in place, while filter and
 * query calls pass on to the method of the same name. No state is kept here, and the work left to
 * these functions is to reorder arguments and to turn hit references into pointers.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

// Looked up on every call, never cached, so a switch of the current engine takes effect with the
// next call. An engine has to be current before anything in this namespace is used.
PhysicsWorld& world() { return Engine::Current().GetSystem<PhysicsWorld>(); }
// Returns a reference, which is why the setters below can assign through it. They store values as
// given, without clamping, and a getter called afterwards sees the new value.
PhysicsSettings& settings() { return world().settings(); }

Vector3 gravity() { return settings().gravity; }
void SetGravity(Vector3 g) { settings().gravity = g; }
float bounceThreshold() { return settings().bounceThreshold; }
void SetBounceThreshold(float v) { settings().bounceThreshold = v; }
float defaultContactOffset() { return settings().contactOffset; }
void SetDefaultContactOffset(float v) { settings().contactOffset = v; }
int defaultSolverIterations() { return settings().solverIterations; }
void SetDefaultSolverIterations(int n) { settings().solverIterations = n; }
int defaultSolverVelocityIterations() { return settings().velocityIterations; }
void SetDefaultSolverVelocityIterations(int n) { settings().velocityIterations = n; }
float sleepThreshold() { return settings().defaultSleepThreshold; }
void SetSleepThreshold(float v) { settings().defaultSleepThreshold = v; }
float defaultMaxDepenetrationVelocity() { return settings().defaultMaxDepenetrationVelocity; }
void SetDefaultMaxDepenetrationVelocity(float v) { settings().defaultMaxDepenetrationVelocity = v; }
float defaultMaxAngularSpeed() { return settings().defaultMaxAngularVelocity; }
void SetDefaultMaxAngularSpeed(float v) { settings().defaultMaxAngularVelocity = v; }
bool queriesHitTriggers() { return settings().queriesHitTriggers; }
void SetQueriesHitTriggers(bool on) { settings().queriesHitTriggers = on; }

// Layer ignores and pair ignores are tested separately in CollidersMayInteract, so lifting one
// leaves the other in force.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) { world().IgnoreLayerCollision(layer1, layer2, ignore); }
bool GetIgnoreLayerCollision(int layer1, int layer2) { return world().GetIgnoreLayerCollision(layer1, layer2); }
void IgnoreCollision(const Collider& a, const Collider& b, bool ignore) { world().IgnoreCollision(a, b, ignore); }
bool GetIgnoreCollision(const Collider& a, const Collider& b) { return world().GetIgnoreCollision(a, b); }
void SyncTransforms() { world().SyncTransforms(); }

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // The null hit pointer tells the world that only the yes or no is wanted.
  return world().Raycast(Ray{origin, direction}, maxDistance, nullptr, layerMask, q);
}
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  // The direction goes into the Ray as given; it is not normalised at this level.
  return world().Raycast(Ray{origin, direction}, maxDistance, &hit, layerMask, q);
}
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return world().Raycast(ray, maxDistance, &hit, layerMask, q);
}
// The span's size limits the result, so a return value equal to hits.size() may mean that more
// colliders were on the ray. With an empty span the count is 0 whatever the ray meets.
int RaycastAll(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask,
               QueryTriggerInteraction q) {
  return world().RaycastAll(ray, maxDistance, hits, layerMask, q);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction q) {
  return world().SphereCast(origin, radius, direction, maxDistance, &hit, layerMask, q);
}
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction q) {
  // Takes the ray apart, so both overloads end in the same world call.
  return world().SphereCast(ray.origin, radius, ray.direction, maxDistance, &hit, layerMask, q);
}
int SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> hits, float maxDistance,
                  int layerMask, QueryTriggerInteraction q) {
  return world().SphereCastAll(origin, radius, direction, maxDistance, hits, layerMask, q);
}

int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, int layerMask,
                  QueryTriggerInteraction q) {
  // The caller owns the result array; the pointers written to it do not keep the colliders alive.
  return world().OverlapSphere(center, radius, results, layerMask, q);
}

}  // namespace engine::Physics
