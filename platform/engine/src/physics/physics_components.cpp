// The Collider and Rigidbody components and the shape helpers.
#include "physics/body_state.h"
#include "physics/physics_state.h"
#include "physics/physics_world.h"
#include "platform/physics.h"

namespace platform {

// `size` holds full edge lengths, which MakePart halves: a size of 2 reaches 1 from the centre. A
// non-zero `center` makes Build wrap the part in a compound shape.
Shape Shape::Box(Vec3 size, Vec3 center) {
  Shape s;
  s.kind = Kind::Box;
  s.size = size;
  s.center = center;
  return s;
}

Shape Shape::Sphere(float radius, Vec3 center) {
  Shape s;
  s.kind = Kind::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

Shape Shape::Capsule(float radius, float height, Vec3 center) {
  Shape s;
  s.kind = Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.center = center;
  return s;
}

Shape Shape::Cylinder(float radius, float height, Vec3 center) {
  Shape s;
  s.kind = Kind::Cylinder;
  s.radius = radius;
  s.height = height;
  s.center = center;
  return s;
}

Collider::Collider() = default;

// `body_` is left out, so the copy starts without a body and gets its own once enabled.
Collider::Collider(const Collider& other)
    : Component(other),
      shapes(other.shapes),
      isTrigger(other.isTrigger),
      friction(other.friction),
      restitution(other.restitution) {}

// Harmless after OnDestroy: Destroy returns early once `body_` is empty.
Collider::~Collider() { PhysicsWorld::Destroy(*this); }

void Collider::OnEnable() { PhysicsWorld::Enable(*this); }
void Collider::OnDisable() { PhysicsWorld::Disable(*this); }
void Collider::OnDestroy() { PhysicsWorld::Destroy(*this); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

Rigidbody::~Rigidbody() = default;

// A body already built as static is rebuilt as a moving one. If none is built yet, Build finds the
// Rigidbody itself.
void Rigidbody::OnEnable() {
  if (Collider* c = gameObject().GetComponent<Collider>()) PhysicsWorld::RigidbodyAdded(*c);
}

// Null until the collider's pending body is built, so callers must handle that as well as a
// missing collider.
BodyState* Rigidbody::Body() const {
  Collider* c = gameObject().GetComponent<Collider>();
  return c && c->body_ && c->body_->rigid ? c->body_.get() : nullptr;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  // Set before ApplyKinematic, which reads the new kind from this component and also zeroes the
  // body's velocities.
  kinematic_ = kinematic;
  PhysicsWorld::ApplyKinematic(*this);
}

Vec3 Rigidbody::velocity() const {
  const BodyState* s = Body();
  return s ? FromBt(s->body->getLinearVelocity()) : Vec3(0.0f);
}

// A velocity set while there is no body, or while it is parked or kinematic, is dropped, not kept
// for later.
void Rigidbody::SetVelocity(Vec3 v) {
  BodyState* s = Body();
  if (!s || kinematic_ || s->parked) return;
  s->body->setLinearVelocity(ToBt(v));
  s->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  const BodyState* s = Body();
  return s ? FromBt(s->body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  BodyState* s = Body();
  if (!s || kinematic_ || s->parked) return;
  s->body->setAngularVelocity(ToBt(w));
  s->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  BodyState* s = Body();
  if (!s || kinematic_ || s->parked) return;
  btRigidBody& b = *s->body;
  const btScalar m = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Scaled by mass so that Bullet's division by it cancels out: 3 on a mass of 2 applies a
      // force of 6, again an acceleration of 3.
      b.applyCentralForce(ToBt(force) * m);
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
      break;
  }
  b.activate(true);
}

bool Rigidbody::IsSleeping() const {
  const BodyState* s = Body();
  return s && !kinematic_ && !s->parked && s->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  BodyState* s = Body();
  if (s && !kinematic_ && !s->parked) s->body->activate(true);
}

}  // namespace platform
