#pragma once
// Static access to the current engine's physics world, in the style game code expects.
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsWorld;

namespace Physics {

constexpr float kInfinity = 3.402823466e+38f;

PhysicsWorld& world();
PhysicsSettings& settings();

Vector3 gravity();
void SetGravity(Vector3 g);
float bounceThreshold();
void SetBounceThreshold(float v);
float defaultContactOffset();
void SetDefaultContactOffset(float v);
int defaultSolverIterations();
void SetDefaultSolverIterations(int n);
int defaultSolverVelocityIterations();
void SetDefaultSolverVelocityIterations(int n);
float sleepThreshold();  // default for new bodies
void SetSleepThreshold(float v);
float defaultMaxDepenetrationVelocity();
void SetDefaultMaxDepenetrationVelocity(float v);
float defaultMaxAngularSpeed();
void SetDefaultMaxAngularSpeed(float v);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);
void SyncTransforms();

// Rays skip colliders that contain their origin; a maxDistance of 0 or less hits nothing.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = kAllLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// One hit per collider, nearest first; returns how many were written (at most hits.size()).
int RaycastAll(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity, int layerMask = kAllLayers,
               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Sweeps skip colliders the sphere overlaps at its start; hit.distance is how far the centre travels.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
int SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> hits,
                  float maxDistance = kInfinity, int layerMask = kAllLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Colliders touching the sphere, nearest (by closest point) first; returns how many were written.
int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, int layerMask = kAllLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

}  // namespace Physics
}  // namespace engine
