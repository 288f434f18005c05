// Queries on the world: ray casts and the body counts.
#include "physics/body_state.h"
#include "physics/physics_state.h"
#include "platform/physics.h"

namespace platform {

namespace {

// Ray-cast filter: enabled colliders of the mask's layers, triggers when asked.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  // Replaces Bullet's own group and mask test, so the state behind the user pointer decides. With
  // layerMask 6 a body on layer 2 can pass, as 6 >> 2 is 1, while one on layer 0 cannot.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* s = static_cast<const BodyState*>(object->getUserPointer());
    if (!s || s->parked || (s->trigger && !hitTriggers)) return false;
    return ((layerMask >> s->layer) & 1u) != 0;
  }
  std::uint32_t layerMask;
  bool hitTriggers;
};

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
  hit = RaycastHit{};
  PhysicsState& s = Physics_();
  // Has to run before the checks below, so that colliders enabled since the last step already have
  // bodies the ray can meet.
  BuildPending();
  const float length = glm::length(ray.direction);
  if (!s.world || s.bodies.empty() || length <= 0.0f || !(maxDistance > 0.0f)) return false;
  const Vec3 dir = ray.direction / length;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * maxDistance);
  ClosestHit result(from, to, layerMask, hitTriggers);
  s.world->rayTest(from, to, result);
  if (!result.hasHit()) return false;
  const auto* state = static_cast<const BodyState*>(result.m_collisionObject->getUserPointer());
  hit.collider = state->owner;
  hit.transform = &state->owner->transform();
  hit.point = FromBt(result.m_hitPointWorld);
  hit.normal = FromBt(result.m_hitNormalWorld.normalized());
  // The ray is maxDistance long because dir has unit length, so a fraction of 0.25 on a 50 unit
  // ray gives 12.5.
  hit.distance = result.m_closestHitFraction * maxDistance;
  return true;
}

// Parked bodies are counted too; colliders still waiting for a body are not.
std::size_t Physics::bodyCount() { return Physics_().bodies.size(); }

std::size_t Physics::syncedLastStep() { return Physics_().synced; }

}  // namespace platform
