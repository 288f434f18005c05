#pragma once
// The engine's side of physics: the fixed step and the reset at shutdown, and the body
// bookkeeping the Collider and Rigidbody components call into. No Bullet types appear here.
#include <memory>

namespace platform {

class Collider;
class Rigidbody;
struct BodyState;

class PhysicsWorld {
 public:
  /// One physics step of `dt` seconds: transforms of moved static and kinematic bodies go to
  /// the bodies, the world steps, dynamic bodies write their transforms, trigger callbacks run.
  static void Step(float dt);
  /// Removes every remaining body and drops the world and its settings (engine shutdown).
  static void Reset();

  static void Enable(Collider& collider);   ///< makes the body on first use, else restores it
  static void Disable(Collider& collider);  ///< parks the body; its pairs end without callbacks
  static void Destroy(Collider& collider);  ///< removes the body from the world and frees it
  /// Rebuilds the body of `collider` after a Rigidbody joined its object.
  static void RigidbodyAdded(Collider& collider);
  /// Applies a kinematic switch to the body of `body`'s collider, if it has one.
  static void ApplyKinematic(Rigidbody& body);
  static std::unique_ptr<BodyState>& BodyOf(Collider& collider);  ///< the collider's body slot
};

}  // namespace platform
