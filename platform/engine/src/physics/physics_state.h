#pragma once
// The process's Bullet world and settings, shared by the physics sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/crowd_broadphase.h"
#include "physics/trigger_pairs.h"
#include "platform/physics.h"

namespace platform {

struct BodyState;

struct PhysicsState {
  PhysicsSettings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<CrowdBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<BodyState*> bodies;  // creation order
  // The bodies not parked, in creation order: the step's own loops walk these only, as a pool's
  // idle bodies far outnumber the live ones.
  std::vector<BodyState*> live;
  // The bodies parked or brought back since the step; a body added or removed has the world's
  // lists remade whole instead.
  std::vector<BodyState*> rostered;
  std::vector<Collider*> pending;  // enabled colliders whose body is made at the next step
  std::uint64_t nextSerial = 1;
  std::size_t synced = 0;           // bodies re-posed from their transforms in the last step
  std::uint32_t dynamicGroups = 0;  // the filter groups of this step's dynamic, solid bodies
  TriggerPairs triggers;
  btManifoldArray manifolds;  // the narrow phase's scratch list, kept to spare the heap
};

PhysicsState& Physics_();           // the state; the world may not exist yet
btDiscreteDynamicsWorld& World_();  // the world, made on first use
void BuildPending();                // makes the bodies of newly enabled colliders
void AddLive(BodyState& body);      // puts a body that is no longer parked among the live ones
void RemoveLive(BodyState& body);   // takes a parked or removed body out of the live ones
void ApplyGlobalSettings();         // the settings Bullet keeps process-wide, and the crowd
/// The crowd layers of `settings` that still ignore themselves and each other (in layer order, a
/// layer that meets one taken before is left out), as filter group bits.
std::uint32_t CrowdGroups(const PhysicsSettings& settings);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace platform
