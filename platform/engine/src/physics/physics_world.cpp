#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "physics/block_allocator.h"
#include "physics/body_state.h"
#include "physics/cylinder_box_contact.h"
#include "physics/physics_state.h"
#include "physics/shape_separation.h"
#include "physics/trigger_overlap.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace platform {

namespace {

// Bullet divides by the previous scale when a shape is rescaled: a zero scale (a box popping
// in from nothing) would poison the shape, so scales keep a small floor.
constexpr float kMinScale = 1e-4f;
constexpr btScalar kDefaultMargin = 0.04f;
constexpr btScalar kTinyMargin = 1e-4f;

Vec3 SafeScale(Vec3 s) {
  for (int i = 0; i < 3; ++i) s[i] = std::max(std::fabs(s[i]), kMinScale);
  return s;
}

int LayerOf(const GameObject& o) { return o.layer >= 0 && o.layer < 32 ? o.layer : 0; }

int GroupOf(int layer) { return static_cast<int>(1u << layer); }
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

btTransform PoseOf(Vec3 position, Quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

void ForceAabb(BodyState& s) {
  PhysicsState& st = Physics_();
  btVector3 lo, hi;
  s.body->getCollisionShape()->getAabb(s.body->getWorldTransform(), lo, hi);
  st.broadphase->setAabbForceUpdate(s.body->getBroadphaseHandle(), lo, hi, st.dispatcher.get());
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
  // lose its contacts, or the next step tests it again. The forced update below makes the pairs
  // the new layer allows.
  st.broadphase->SetFilter(proxy, GroupOf(layer), MaskOf(layer), st.dispatcher.get());
  s.layer = layer;
  ForceAabb(s);
}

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
}

// Brings a parked body back at its transform's pose, at rest.
void Unpark(BodyState& s) {
  Transform& t = s.owner->transform();
  s.parked = false;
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
  s.body->forceActivationState(DISABLE_SIMULATION);
  s.body->setLinearVelocity(btVector3(0, 0, 0));
  s.body->setAngularVelocity(btVector3(0, 0, 0));
  s.body->clearForces();
}

// Before the step: bodies whose transform moved (or whose layer changed) take the new pose; the
// transforms of the others are not read.
void SyncFromTransforms(btDiscreteDynamicsWorld& world) {
  std::size_t synced = 0;
  std::uint32_t dynamicGroups = 0;
  for (BodyState* s : Physics_().bodies) {
    if (s->parked) continue;
    btRigidBody& b = *s->body;
    const Transform& t = s->owner->transform();
    const int layer = LayerOf(s->owner->gameObject());
    if (layer != s->layer) SetFilter(*s, layer);
    if (s->rigid && !s->trigger && !b.isKinematicObject())
      dynamicGroups |= static_cast<std::uint32_t>(GroupOf(layer));
    const bool isStatic = !s->rigid;
    const std::uint64_t version = t.version();
    bool moved = false;
    if (version != s->transformVersion) {
      s->transformVersion = version;
      const Vec3 scale = SafeScale(t.lossyScale());
      if (scale != s->scale) {
        Rescale(*s, scale);
        moved = true;
      }
      const Vec3 p = t.position();
      const Quat q = t.rotation();
      moved = moved || p != s->position || q != s->rotation;
      s->position = p;
      s->rotation = q;
    }
    if (!moved) {
      // A static body woken by a move sleeps again once it holds still.
      if (isStatic && b.getActivationState() == ACTIVE_TAG) b.forceActivationState(ISLAND_SLEEPING);
      continue;
    }
    ++synced;
    const btTransform pose = PoseOf(s->position, s->rotation);
    b.setWorldTransform(pose);
    if (b.isKinematicObject()) continue;  // the world derives its velocity from the last pose
    b.setInterpolationWorldTransform(pose);
    if (isStatic) {
      // Awake while it moves, so it meets bodies resting in its way.
      b.forceActivationState(ACTIVE_TAG);
      world.updateSingleAabb(&b);
    } else {
      b.activate(true);
    }
  }
  Physics_().synced = synced;
  Physics_().dynamicGroups = dynamicGroups;
}

// Bullet's world, but a kinematic body works out the velocity of its moves only when it can push
// a dynamic body: a trigger or a body whose layer meets no dynamic body's (a carried coin) has no
// velocity to give, and each of them costs a matrix inversion and a rotation's extraction a step.
// Predictive contacts are looked for only among the bodies with swept collision.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet predicts every moving body's next pose to find the ones that would sweep past their
  // swept-collision threshold; a body without one never makes a predictive contact, so only the
  // bodies that have one are handed over.
  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    swept_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0)
        swept_.push_back(m_nonStaticRigidBodies[i]);
    if (swept_.size() > 0) createPredictiveContactsInternal(&swept_[0], swept_.size(), timeStep);
  }

  void saveKinematicState(btScalar timeStep) override {
    const int pushed = static_cast<int>(Physics_().dynamicGroups);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || !body->isKinematicObject() || !body->isActive()) continue;
      if (body->hasContactResponse() &&
          (body->getBroadphaseHandle()->m_collisionFilterMask & pushed) != 0) {
        body->saveKinematicState(timeStep);
        continue;
      }
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
  }

 private:
  btAlignedObjectArray<btRigidBody*> swept_;  // this step's bodies with swept collision
};

// After the step: dynamic bodies that moved write their world pose to the transform.
void WriteDynamicTransforms() {
  for (BodyState* s : Physics_().bodies) {
    if (s->parked || !s->rigid) continue;
    btRigidBody& b = *s->body;
    if (b.isKinematicObject()) continue;
    const btTransform& w = b.getWorldTransform();
    const Vec3 p = FromBt(w.getOrigin());
    const Quat q = FromBt(w.getRotation());
    Transform& t = s->owner->transform();
    if (!b.isActive() && p == s->position && q == s->rotation) continue;
    t.SetPosition(p);
    t.SetRotation(q);
    // Read back, so the rounding of the parent's inverse is not taken for a move next step.
    s->position = t.position();
    s->rotation = t.rotation();
    s->transformVersion = t.version();
  }
}

// A contact pair that keeps no contact points and whose shapes are found apart by more than the
// distance at which the narrow phase makes a point (its manifold's, or before it has one at most
// the larger of the two shapes' and the world's) needs no narrow phase: GJK would only confirm it.
bool ApartWithoutContacts(const btBroadphasePair& pair, const btCollisionObject& a,
                          const btCollisionObject& b) {
  btScalar reach = 0;
  if (pair.m_algorithm) {
    btManifoldArray& manifolds = Physics_().manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
      if (manifolds[i]->getNumContacts() > 0) return false;
      reach = std::max(reach, manifolds[i]->getContactBreakingThreshold());
    }
  }
  if (reach == 0)
    reach = std::max({gContactBreakingThreshold,
                      a.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                      b.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold)});
  return ShapesApart(*a.getCollisionShape(), a.getWorldTransform(), *b.getCollisionShape(),
                     b.getWorldTransform(), reach);
}

// A pair with a trigger only needs to know whether the shapes overlap: it is answered here, without
// the contact points and persistent manifolds the narrow phase keeps for bodies that push.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const btBroadphaseProxy& pa = *pair.m_pProxy0;
  const btBroadphaseProxy& pb = *pair.m_pProxy1;
  if (!(pa.m_collisionFilterGroup & pb.m_collisionFilterMask) ||
      !(pb.m_collisionFilterGroup & pa.m_collisionFilterMask)) {
    // A pair whose filter no longer holds (a body parked or moved to another layer) and that was
    // not found when its pairs were dropped: it keeps no contacts until the broadphase drops it.
    Physics_().broadphase->getOverlappingPairCache()->cleanOverlappingPair(pair, &dispatcher);
    return;
  }
  auto* sa = static_cast<BodyState*>(a->getUserPointer());
  auto* sb = static_cast<BodyState*>(b->getUserPointer());
  if (sa && sb && (sa->trigger || sb->trigger)) {
    if (TriggerPairs::Reports(*sa, *sb) && ShapesOverlap(*a, *b))
      Physics_().triggers.Touch(*sa, *sb);
    return;
  }
  if (ApartWithoutContacts(pair, *a, *b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsState& Physics_() {
  static PhysicsState* state = new PhysicsState;  // never destroyed, like the object world
  return *state;
}

btDiscreteDynamicsWorld& World_() {
  PhysicsState& s = Physics_();
  if (!s.world) {
    static const bool allocatorSet = [] {
      btAlignedAllocSetCustom(BlockAlloc, BlockFree);
      return true;
    }();
    (void)allocatorSet;
    s.configuration = std::make_unique<btDefaultCollisionConfiguration>();
    s.dispatcher = std::make_unique<btCollisionDispatcher>(s.configuration.get());
    // Contact points break at a distance relative to the shapes' size rather than Bullet's
    // absolute 2 cm, which is a third of a coin here.
    s.dispatcher->setDispatcherFlags(
        s.dispatcher->getDispatcherFlags() |
        btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    s.dispatcher->setNearCallback(&NearCallback);
    static CylinderBoxCreateFunc cylinderFirst(false), boxFirst(true);
    s.dispatcher->registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                              &cylinderFirst);
    s.dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                              &boxFirst);
    s.broadphase = std::make_unique<CrowdBroadphase>();
    s.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    s.world = std::make_unique<DynamicsWorld>(s.dispatcher.get(), s.broadphase.get(),
                                              s.solver.get(), s.configuration.get());
    // Only awake bodies need their bounds refreshed; moved static ones are refreshed by hand.
    s.world->setForceUpdateAllAabbs(false);
    // The default lets a swept body end 4 cm deep in a wall: deeper than a coin is thick.
    s.world->getDispatchInfo().m_allowedCcdPenetration = 0.001f;
    s.world->setGravity(ToBt(s.settings.gravity));
    s.world->getSolverInfo().m_numIterations = s.settings.solverIterations;
    ApplyGlobalSettings();
  }
  return *s.world;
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

void PhysicsWorld::Step(float dt) {
  PhysicsState& s = Physics_();
  BuildPending();
  if (s.bodies.empty()) {
    s.triggers.Clear();
    s.synced = 0;
    return;
  }
  btDiscreteDynamicsWorld& world = World_();
  SyncFromTransforms(world);
  s.triggers.BeginStep();
  world.stepSimulation(dt, 0);
  WriteDynamicTransforms();
  s.triggers.Collect();
  s.triggers.Deliver();
}

void PhysicsWorld::Reset() {
  PhysicsState& s = Physics_();
  for (BodyState* b : s.bodies) {
    if (s.world) s.world->removeRigidBody(b->body.get());
    BodyOf(*b->owner).reset();
  }
  s.bodies.clear();
  s.pending.clear();
  s.triggers.Clear();
  s.world.reset();
  s.solver.reset();
  s.broadphase.reset();
  s.dispatcher.reset();
  s.configuration.reset();
  s.settings = PhysicsSettings{};
  s.nextSerial = 1;
  s.synced = 0;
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
