// Body building: the Bullet body of a collider made from its shapes, rescaled, parked and
// brought back, and the bookkeeping the Collider and Rigidbody components call into.
#include <algorithm>
#include <cmath>

#include "physics/body_building.h"
#include "physics/body_state.h"
#include "physics/physics_state.h"
#include "physics/physics_world.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace platform {

namespace {

constexpr btScalar kDefaultMargin = 0.04f;
constexpr btScalar kTinyMargin = 1e-4f;

int MaskOf(int layer) { return static_cast<int>(Physics_().settings.collisionMatrix[layer]); }

std::unique_ptr<btCollisionShape> MakePart(const Shape& shape) {
  const auto positive = [](float v) { return std::max(v, 1e-4f); };
  switch (shape.kind) {
    case Shape::Kind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(positive(shape.size.x), positive(shape.size.y), positive(shape.size.z)) * 0.5f);
    case Shape::Kind::Sphere:
      return std::make_unique<btSphereShape>(positive(shape.radius));
    case Shape::Kind::Capsule: {
      const float r = positive(shape.radius);
      return std::make_unique<btCapsuleShape>(r, std::max(shape.height - 2.0f * r, 0.0f));
    }
    case Shape::Kind::Cylinder:
      return std::make_unique<btCylinderShape>(
          btVector3(positive(shape.radius), positive(shape.height) * 0.5f, positive(shape.radius)));
  }
  return nullptr;
}

// Boxes and cylinders keep their margin inside their extents; a margin larger than a thin part
// (a coin) would turn it inside out, so it shrinks with the part's smallest world half extent.
void FitMargins(BodyState& s, const std::vector<Shape>& shapes, Vec3 scale, bool tiny) {
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    const Shape& shape = shapes[i];
    if (shape.kind != Shape::Kind::Box && shape.kind != Shape::Kind::Cylinder) continue;
    const Vec3 half = shape.kind == Shape::Kind::Box
                          ? shape.size * 0.5f
                          : Vec3(shape.radius, shape.height * 0.5f, shape.radius);
    const Vec3 world = half * scale;
    const float smallest = std::min({world.x, world.y, world.z});
    s.parts[i]->setMargin(tiny ? kTinyMargin : std::min(kDefaultMargin, 0.5f * smallest));
  }
}

float ThinnestHalfExtent(const std::vector<Shape>& shapes, Vec3 scale) {
  float thinnest = 1e30f;
  for (const Shape& shape : shapes) {
    const Vec3 half = shape.kind == Shape::Kind::Box ? shape.size * 0.5f : Vec3(shape.radius);
    Vec3 world = half * scale;
    if (shape.kind == Shape::Kind::Cylinder) world.y = shape.height * 0.5f * scale.y;
    thinnest = std::min({thinnest, world.x, world.y, world.z});
  }
  return thinnest;
}

}  // namespace

void Rescale(BodyState& s, Vec3 scale) {
  const std::vector<Shape>& shapes = s.owner->shapes;
  FitMargins(s, shapes, scale, true);
  s.shape->setLocalScaling(ToBt(scale));
  FitMargins(s, shapes, scale, false);
  if (s.compound) s.compound->recalculateLocalAabb();
  s.scale = scale;
  if (s.rigid && !s.body->isKinematicObject()) {
    btVector3 inertia(0, 0, 0);
    const btScalar mass = 1.0f / s.body->getInvMass();
    s.shape->calculateLocalInertia(mass, inertia);
    s.body->setMassProps(mass, inertia);
    s.body->updateInertiaTensor();
  }
}

void SetFilter(BodyState& s, int layer) {
  PhysicsState& st = Physics_();
  btBroadphaseProxy* proxy = s.body->getBroadphaseHandle();
  if (st.broadphase->InCrowd(proxy) != st.broadphase->CrowdGroup(GroupOf(layer))) {
    // The body changes tree: it leaves the world and comes back with the new layer's filter.
    // Adding a body gives it the world's gravity; it keeps its own (none, for some).
    const btVector3 gravity = s.body->getGravity();
    World_().removeRigidBody(s.body.get());
    World_().addRigidBody(s.body.get(), GroupOf(layer), MaskOf(layer));
    s.body->setGravity(gravity);
    s.layer = layer;
    return;
  }
  // The filter is read only when a pair is made: a pair the new layer refuses must go, not just
  // lose its contacts, or the next step tests it again. The bounds, pushed even inside the
  // leaf's margin, make the pairs the new layer allows.
  btVector3 lo, hi;
  s.body->getCollisionShape()->getAabb(s.body->getWorldTransform(), lo, hi);
  st.broadphase->Refilter(proxy, GroupOf(layer), MaskOf(layer), lo, hi, st.dispatcher.get());
  s.layer = layer;
}

namespace {

// Activation and mass for the body's current kind; parked bodies keep sleeping.
void ApplyKind(BodyState& s) {
  btRigidBody& b = *s.body;
  const Rigidbody* rb = s.owner->attachedRigidbody();
  if (!s.rigid || !rb) {
    if (!s.parked) b.forceActivationState(ISLAND_SLEEPING);
    return;
  }
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.clearForces();
  b.setDamping(rb->drag, rb->angularDrag);
  if (rb->isKinematic()) {
    b.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps marks a zero mass static; a kinematic body must stay among the moving ones.
    b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setGravity(btVector3(0, 0, 0));
    if (!s.parked) b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const btScalar mass = std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    s.shape->calculateLocalInertia(mass, inertia);
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(mass, inertia);
    b.updateInertiaTensor();
    b.setGravity(rb->useGravity ? ToBt(Physics_().settings.gravity) : btVector3(0, 0, 0));
    if (!s.parked) {
      b.forceActivationState(ACTIVE_TAG);
      b.setDeactivationTime(0);
    }
  }
}

void Build(Collider& c) {
  PhysicsState& st = Physics_();
  btDiscreteDynamicsWorld& world = World_();
  auto state = std::make_unique<BodyState>();
  BodyState& s = *state;
  s.owner = &c;
  s.serial = st.nextSerial++;
  s.trigger = c.isTrigger;
  for (const Shape& shape : c.shapes) s.parts.push_back(MakePart(shape));
  const Shape& first = c.shapes.front();
  if (c.shapes.size() == 1 && first.center == Vec3(0.0f) && first.rotation == Quat(1, 0, 0, 0)) {
    s.shape = s.parts.front().get();
  } else {
    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.shapes.size()));
    for (std::size_t i = 0; i < c.shapes.size(); ++i)
      s.compound->addChildShape(PoseOf(c.shapes[i].center, c.shapes[i].rotation), s.parts[i].get());
    s.shape = s.compound.get();
  }
  Transform& t = c.transform();
  Rescale(s, SafeScale(t.lossyScale()));

  Rigidbody* rb = c.attachedRigidbody();
  s.rigid = rb != nullptr;
  // Rigid bodies are made with a mass so the world lists them as moving; a kinematic one is
  // switched right after.
  const btScalar mass = s.rigid ? std::max(rb->mass, 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (s.rigid) s.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape, inertia);
  info.m_friction = c.friction;
  info.m_linearSleepingThreshold = st.settings.sleepLinearSpeed;
  info.m_angularSleepingThreshold = st.settings.sleepAngularSpeed;
  info.m_restitution = c.restitution;
  s.position = t.position();
  s.rotation = t.rotation();
  s.transformVersion = t.version();
  info.m_startWorldTransform = PoseOf(s.position, s.rotation);
  s.body = std::make_unique<btRigidBody>(info);
  s.body->setUserPointer(&s);
  // The wobble of a spinning coin is not worth its cost: a matrix solve for every body each step.
  s.body->setFlags(s.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  if (s.trigger)
    s.body->setCollisionFlags(s.body->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (s.rigid && rb->continuousCollision) {
    const float thinnest = ThinnestHalfExtent(c.shapes, s.scale);
    s.body->setCcdMotionThreshold(thinnest);
    s.body->setCcdSweptSphereRadius(thinnest);
  }
  s.layer = LayerOf(c.gameObject());
  world.addRigidBody(s.body.get(), GroupOf(s.layer), MaskOf(s.layer));
  s.parked = false;
  ApplyKind(s);
  PhysicsWorld::BodyOf(c) = std::move(state);
  st.bodies.push_back(&s);
  st.live.push_back(&s);  // the newest serial goes last
}

// Brings a parked body back at its transform's pose, at rest.
void Unpark(BodyState& s) {
  Transform& t = s.owner->transform();
  s.parked = false;
  AddLive(s);
  const Vec3 scale = SafeScale(t.lossyScale());
  if (scale != s.scale) Rescale(s, scale);
  s.position = t.position();
  s.rotation = t.rotation();
  s.transformVersion = t.version();
  const btTransform pose = PoseOf(s.position, s.rotation);
  s.body->setWorldTransform(pose);
  s.body->setInterpolationWorldTransform(pose);
  s.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  s.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  ApplyKind(s);
  SetFilter(s, LayerOf(s.owner->gameObject()));
}

void Park(BodyState& s) {
  PhysicsState& st = Physics_();
  // Its pairs go with it: kept, they would be tested against every awake body still overlapping
  // the place where it was parked.
  st.broadphase->SetFilter(s.body->getBroadphaseHandle(), 0, 0, st.dispatcher.get());
  ++s.generation;  // its trigger pairs end without callbacks
  s.parked = true;
  RemoveLive(s);
  s.body->forceActivationState(DISABLE_SIMULATION);
  s.body->setLinearVelocity(btVector3(0, 0, 0));
  s.body->setAngularVelocity(btVector3(0, 0, 0));
  s.body->clearForces();
}

}  // namespace

namespace {

bool BySerial(const BodyState* a, const BodyState* b) { return a->serial < b->serial; }

}  // namespace

void AddLive(BodyState& body) {
  std::vector<BodyState*>& live = Physics_().live;
  live.insert(std::lower_bound(live.begin(), live.end(), &body, BySerial), &body);
  Physics_().rostered.push_back(&body);
}

void RemoveLive(BodyState& body) {
  std::vector<BodyState*>& live = Physics_().live;
  const auto at = std::lower_bound(live.begin(), live.end(), &body, BySerial);
  if (at != live.end() && *at == &body) live.erase(at);
  Physics_().rostered.push_back(&body);
}

void BuildPending() {
  PhysicsState& s = Physics_();
  // By index: nothing here runs hooks, but the list is swapped out only when done.
  for (std::size_t i = 0; i < s.pending.size(); ++i) {
    Collider& c = *s.pending[i];
    if (c.shapes.empty()) {
      Log::Error("collider on \"" + c.gameObject().Path() + "\" has no shape");
      continue;
    }
    Build(c);
  }
  s.pending.clear();
}

std::unique_ptr<BodyState>& PhysicsWorld::BodyOf(Collider& c) { return c.body_; }

// The body is made at the next step rather than here, so the shapes set right after
// AddComponent on an active object are the ones it is made of.
void PhysicsWorld::Enable(Collider& c) {
  if (c.body_) {
    if (c.body_->parked) Unpark(*c.body_);
    return;
  }
  auto& pending = Physics_().pending;
  if (std::find(pending.begin(), pending.end(), &c) == pending.end()) pending.push_back(&c);
}

void PhysicsWorld::Disable(Collider& c) {
  std::erase(Physics_().pending, &c);
  if (c.body_ && !c.body_->parked) Park(*c.body_);
}

void PhysicsWorld::Destroy(Collider& c) {
  PhysicsState& s = Physics_();
  std::erase(s.pending, &c);
  if (!c.body_) return;
  BodyState* body = c.body_.get();
  s.triggers.Forget(*body);
  if (!body->parked) RemoveLive(*body);
  if (s.world) s.world->removeRigidBody(body->body.get());
  s.bodies.erase(std::find(s.bodies.begin(), s.bodies.end(), body));
  c.body_.reset();
}

void PhysicsWorld::RigidbodyAdded(Collider& c) {
  if (!c.body_ || c.body_->rigid) return;
  const bool parked = c.body_->parked;
  Destroy(c);
  Build(c);
  if (parked) Park(*c.body_);
}

void PhysicsWorld::ApplyKinematic(Rigidbody& rb) {
  Collider* c = rb.gameObject().GetComponent<Collider>();
  if (!c || !c->body_ || !c->body_->rigid) return;
  BodyState& s = *c->body_;
  ApplyKind(s);
  if (s.parked) return;
  // The pose the body had stays; a body turning kinematic takes the transform's from now on.
  const btTransform& w = s.body->getWorldTransform();
  s.body->setInterpolationWorldTransform(w);
}

}  // namespace platform
