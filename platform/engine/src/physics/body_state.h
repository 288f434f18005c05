#pragma once
// What the physics world keeps per collider: the Bullet body and shapes, and the pose last
// exchanged with the transform, so only moved bodies are synced.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace platform {

class Collider;
class Transform;

struct BodyState {
  Collider* owner = nullptr;
  std::uint64_t serial = 0;      // creation order: sorts bodies and trigger pairs
  std::uint32_t generation = 0;  // grows at every park, so queued callbacks of a parked body lapse
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;  // the single part or the compound
  std::unique_ptr<btRigidBody> body;
  bool rigid = false;  // made with a Rigidbody: kinematic or dynamic, switchable
  bool trigger = false;
  bool parked = true;
  int layer = -1;  // the layer the broadphase filter was set for
  // The world pose and scale last taken from or written to the transform, and the transform's
  // version then: an equal version means the transform has not moved since.
  std::uint64_t transformVersion = 0;
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
};

}  // namespace platform
