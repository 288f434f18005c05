// Stepping: moved bodies take their transforms' poses, the Bullet world steps with its narrow
// phase trimmed for triggers and pairs apart, dynamic bodies write their transforms back and the
// trigger callbacks run.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "physics/block_allocator.h"
#include "physics/body_building.h"
#include "physics/body_state.h"
#include "physics/cylinder_box_contact.h"
#include "physics/physics_state.h"
#include "physics/physics_world.h"
#include "physics/shape_separation.h"
#include "physics/trigger_overlap.h"
#include "platform/physics.h"

namespace platform {

namespace {

// Before the step: bodies whose transform moved (or whose layer changed) take the new pose; the
// transforms of the others are not read.
void SyncFromTransforms(btDiscreteDynamicsWorld& world) {
  std::size_t synced = 0;
  std::uint32_t dynamicGroups = 0;
  for (BodyState* s : Physics_().live) {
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
//
// Bullet's per-body passes also walk every body of the world, and most of them are a pool's idle
// (parked) bodies: simulation disabled, at rest, without pairs. The passes here walk only the
// bodies that are not parked, in the world's own order, and do to each what Bullet does; what
// Bullet would do to a parked body is redone when it comes back (its pose, velocities, forces and
// sleep timer are set then) or read by nothing (the swept-collision hit fraction, island tag and
// solver index, each set before use). Islands are found and solved among the live bodies alone:
// they keep their order, so the islands and their contacts are solved in the same order.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Rebuilt();
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Rebuilt();
  }
  void removeRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    Rebuilt();
  }
  void addCollisionObject(btCollisionObject* object, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Rebuilt();
  }
  void removeCollisionObject(btCollisionObject* object) override {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    Rebuilt();
  }

  // Bullet predicts every moving body's next pose to find the ones that would sweep past their
  // swept-collision threshold; a body without one never makes a predictive contact, so only the
  // bodies that have one are handed over.
  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    swept_.resize(0);
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i)
      if (moving[i]->getCcdSquareMotionThreshold() != 0) swept_.push_back(moving[i]);
    if (swept_.size() > 0) createPredictiveContactsInternal(&swept_[0], swept_.size(), timeStep);
  }

  void saveKinematicState(btScalar timeStep) override {
    const int pushed = static_cast<int>(Physics_().dynamicGroups);
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i) {
      btRigidBody* body = moving[i];
      if (!body->isKinematicObject() || !body->isActive()) continue;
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

  void applyGravity() override {
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i)
      if (moving[i]->isActive()) moving[i]->applyGravity();
  }

  void clearForces() override {
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i) moving[i]->clearForces();
  }

  void synchronizeMotionStates() override {
    if (m_synchronizeAllMotionStates) {
      btDiscreteDynamicsWorld::synchronizeMotionStates();
      return;
    }
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i)
      if (moving[i]->isActive()) synchronizeSingleMotionState(moving[i]);
  }

  void updateAabbs() override {
    if (m_forceUpdateAllAabbs) {
      btDiscreteDynamicsWorld::updateAabbs();
      return;
    }
    Refresh();
    for (int i = 0; i < objects_.size(); ++i)
      if (objects_[i]->isActive()) updateSingleAabb(objects_[i]);
  }

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i) {
      btRigidBody* body = moving[i];
      if (body->isStaticOrKinematicObject()) continue;
      // Velocities are integrated by the solver; here only damping and the predicted pose.
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution) {
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    btAlignedObjectArray<btRigidBody*>& moving = Moving();
    if (moving.size() > 0) integrateTransformsInternal(&moving[0], moving.size(), timeStep);
  }

  // Bullet's islands are found among the world's bodies and solved from the same list; parked
  // bodies are each an island of their own, never awake and never solved, so both see the world's
  // list without them. The list is the world's again once the islands are solved.
  void calculateSimulationIslands() override {
    Refresh();
    hidingParked_ = getSimulationIslandManager()->getSplitIslands() &&
                    objects_.size() < m_collisionObjects.size();
    if (hidingParked_) CopyInto(m_collisionObjects, objects_);
    btDiscreteDynamicsWorld::calculateSimulationIslands();
  }

  void solveConstraints(btContactSolverInfo& solverInfo) override {
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    if (!hidingParked_) return;
    hidingParked_ = false;
    CopyInto(m_collisionObjects, allObjects_);
  }

  void updateActivationState(btScalar timeStep) override {
    const btAlignedObjectArray<btRigidBody*>& moving = Moving();
    for (int i = 0; i < moving.size(); ++i) {
      btRigidBody* body = moving[i];
      body->updateDeactivation(timeStep);
      if (!body->wantsSleeping()) {
        if (body->getActivationState() != DISABLE_DEACTIVATION)
          body->setActivationState(ACTIVE_TAG);
      } else if (body->isStaticOrKinematicObject()) {
        body->setActivationState(ISLAND_SLEEPING);
      } else {
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
          body->setAngularVelocity(btVector3(0, 0, 0));
          body->setLinearVelocity(btVector3(0, 0, 0));
        }
      }
    }
  }

 private:
  // The world's moving bodies that are not parked, in the world's order.
  btAlignedObjectArray<btRigidBody*>& Moving() {
    Refresh();
    return moving_;
  }

  // A body was added or removed: the lists are remade whole at the next refresh.
  void Rebuilt() { wholeRefresh_ = true; }

  // Remade from the world's lists once bodies were added or removed; a body parked or brought
  // back since is only taken out of them or put in at its place, as the world's lists stay put.
  void Refresh() {
    PhysicsState& s = Physics_();
    if (!wholeRefresh_ && s.rostered.empty()) return;
    if (!wholeRefresh_) {
      for (BodyState* body : s.rostered) Relist(*body->body);
      s.rostered.clear();
      return;
    }
    wholeRefresh_ = false;
    s.rostered.clear();
    moving_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getActivationState() != DISABLE_SIMULATION)
        moving_.push_back(m_nonStaticRigidBodies[i]);
    CopyInto(allObjects_, m_collisionObjects);
    objects_.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (m_collisionObjects[i]->getActivationState() != DISABLE_SIMULATION)
        objects_.push_back(m_collisionObjects[i]);
    movingIndex_.assign(static_cast<std::size_t>(m_collisionObjects.size()), -1);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      movingIndex_[static_cast<std::size_t>(m_nonStaticRigidBodies[i]->getWorldArrayIndex())] = i;
  }

  // Puts a body in the lists or takes it out, by whether it is parked now; the lists keep the
  // order of the world's, where each body's place is known.
  void Relist(btRigidBody& body) {
    const bool live = body.getActivationState() != DISABLE_SIMULATION;
    const auto world = [](const btCollisionObject* o) { return o->getWorldArrayIndex(); };
    Place(objects_, static_cast<btCollisionObject*>(&body), live, world);
    if (movingIndex_[static_cast<std::size_t>(body.getWorldArrayIndex())] < 0) return;
    const auto moving = [this](const btRigidBody* b) {
      return movingIndex_[static_cast<std::size_t>(b->getWorldArrayIndex())];
    };
    Place(moving_, &body, live, moving);
  }

  // Makes `item` be in `list` (sorted by `place`) or not, as `in` says.
  template <class T, class Key>
  static void Place(btAlignedObjectArray<T*>& list, T* item, bool in, const Key& place) {
    const int at = place(item);
    int lo = 0;
    int hi = list.size();
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (place(list[mid]) < at)
        lo = mid + 1;
      else
        hi = mid;
    }
    const bool there = lo < list.size() && list[lo] == item;
    if (in == there) return;
    if (in) {
      list.push_back(item);
      for (int i = list.size() - 1; i > lo; --i) list[i] = list[i - 1];
      list[lo] = item;
    } else {
      for (int i = lo; i + 1 < list.size(); ++i) list[i] = list[i + 1];
      list.pop_back();
    }
  }

  // A list of pointers copied whole: the array's own copy goes element by element, and its resize
  // would first fill the new room that the copy overwrites.
  static void CopyInto(btAlignedObjectArray<btCollisionObject*>& to,
                       const btAlignedObjectArray<btCollisionObject*>& from) {
    to.resizeNoInitialize(from.size());
    if (from.size() > 0)
      std::memcpy(&to[0], &from[0], static_cast<std::size_t>(from.size()) * sizeof(from[0]));
  }

  btAlignedObjectArray<btRigidBody*> swept_;             // this step's bodies with swept collision
  btAlignedObjectArray<btRigidBody*> moving_;            // the moving bodies not parked
  btAlignedObjectArray<btCollisionObject*> objects_;     // all bodies not parked
  btAlignedObjectArray<btCollisionObject*> allObjects_;  // the world's list as last refreshed
  bool hidingParked_ = false;  // the world's list lacks the parked bodies until the solve
  bool wholeRefresh_ = true;   // bodies were added or removed since the lists were made
  // By world list index: the body's index among the world's moving bodies, or -1 for none.
  std::vector<int> movingIndex_;
};

// After the step: dynamic bodies that moved write their world pose to the transform.
void WriteDynamicTransforms() {
  for (BodyState* s : Physics_().live) {
    if (!s->rigid) continue;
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
    reach =
        std::max({gContactBreakingThreshold,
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
  s.live.clear();
  s.rostered.clear();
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

}  // namespace platform
