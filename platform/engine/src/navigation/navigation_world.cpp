/*
 * Owns the life of the nav mesh, its query and its crowd, and carries the crowd's movement over to
 * the agents' transforms. Load turns a JSON asset into geometry for Build, which replaces the old
 * mesh and places the registered agents again. Join and Leave maintain the agent list, Place gives
 * an agent its crowd slot, and Step advances the crowd and writes positions back. All of it works
 * on the one state behind Nav_.
 */
#include "navigation/navigation_world.h"

#include <algorithm>
#include <cmath>

#include "navigation/nav_state.h"
#include "platform/config_error.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/portable_math.h"
#include "platform/resources.h"

namespace platform {

namespace {

// Destinations and placements off the mesh snap to the nearest polygon this close.
constexpr float kSnapRange = 2.0f;

// The floors keep radius and height above zero, and with them the ranges derived from the radius:
// 0.5 gives a query range of 6 and an optimisation range of 15.
dtCrowdAgentParams ParamsOf(NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 1e-4f);
  p.height = std::max(a.height, 1e-4f);
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.0f;
  p.queryFilterType = 0;
  p.userData = &a;
  return p;
}

// The crowd and the query point into the mesh: they go first.
void FreeAll(NavState& s) {
  s.crowd.reset();
  s.query.reset();
  s.mesh.reset();
}

}  // namespace

// Agents destroyed while the process exits still call Leave, which needs this state to exist.
NavState& Nav_() {
  static NavState* state = new NavState;  // never destroyed, like the object world
  return *state;
}

dtPolyRef NearestPoly(Vec3 point, float range, Vec3& nearest) {
  NavState& s = Nav_();
  // Zero is Detour's invalid polygon reference.
  if (!s.query) return 0;
  // The search area is a box reaching `range` along each axis, not a sphere, so a hit on the
  // diagonal can be farther away than `range`.
  const float extents[3] = {range, range, range};
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float on[3];
  // Detour reports success with a zero reference when nothing lies in the box, so both are tested.
  // `nearest` is written only on a hit.
  if (dtStatusFailed(s.query->findNearestPoly(&point.x, extents, &filter, &ref, on)) || !ref)
    return 0;
  nearest = {on[0], on[1], on[2]};
  return ref;
}

void Navigation::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                       const std::string& source) {
  // Built before Clear, so a geometry or settings error throws while the old mesh is still in use.
  NavMeshHandle mesh = BuildNavMesh(geometry, settings, source);
  Clear();
  NavState& s = Nav_();
  s.settings = settings;
  s.mesh = std::move(mesh);
  s.query.reset(dtAllocNavMeshQuery());
  s.crowd.reset(dtAllocCrowd());
  if (!s.query || dtStatusFailed(s.query->init(s.mesh.get(), 2048)) || !s.crowd ||
      !s.crowd->init(settings.maxAgents, std::max(settings.agentRadius, 0.01f), s.mesh.get())) {
    // The old mesh is already gone here, so this failure leaves no navigation at all rather than a
    // mesh without a crowd.
    FreeAll(s);
    throw ConfigError(source + ": the nav mesh cannot be built: no crowd for " +
                      std::to_string(settings.maxAgents) + " agents");
  }
  // Agents are placed in the order they were enabled, so when maxAgents is too small the latest
  // ones go without a slot.
  for (NavMeshAgent* a : s.agents) NavigationWorld::Place(*a);
}

void Navigation::Load(std::string_view relativePath) {
  const std::string file(relativePath);
  const nlohmann::json& j = Resources::LoadAssetJson(relativePath);
  if (!j.is_object()) Fail(file, "expected a JSON object");
  NavMeshSettings s;
  if (const nlohmann::json* settings = OptionalObject(j, "settings", file)) {
    s.cellSize = ReadFloat(*settings, "cellSize", s.cellSize, file);
    s.cellHeight = ReadFloat(*settings, "cellHeight", s.cellHeight, file);
    s.agentRadius = ReadFloat(*settings, "agentRadius", s.agentRadius, file);
    s.agentHeight = ReadFloat(*settings, "agentHeight", s.agentHeight, file);
    s.maxClimb = ReadFloat(*settings, "maxClimb", s.maxClimb, file);
    s.maxSlope = ReadFloat(*settings, "maxSlope", s.maxSlope, file);
    // Read as a float and cut to an integer: 12.7 becomes 12, and 0.5 becomes 0, which
    // BuildNavMesh refuses.
    s.maxAgents =
        static_cast<int>(ReadFloat(*settings, "maxAgents", static_cast<float>(s.maxAgents), file));
  }
  NavGeometry g;
  if (const nlohmann::json* boxes = OptionalArray(j, "boxes", file)) {
    for (const auto& box : *boxes) {
      if (!box.is_object()) Fail(file, "every box must be a JSON object");
      // A missing member becomes JSON null, which Vec3Of refuses with a message naming it.
      g.AddBox(Vec3Of(box.value("center", nlohmann::json()), file, "a box's \"center\""),
               Vec3Of(box.value("size", nlohmann::json()), file, "a box's \"size\""));
    }
  }
  if (const nlohmann::json* triangles = OptionalArray(j, "triangles", file)) {
    for (const auto& tri : *triangles) {
      if (!tri.is_array() || tri.size() != 3)
        Fail(file, "every triangle must be three [x, y, z] corners");
      g.AddTriangle(Vec3Of(tri[0], file, "a triangle corner"),
                    Vec3Of(tri[1], file, "a triangle corner"),
                    Vec3Of(tri[2], file, "a triangle corner"));
    }
  }
  Build(g, s, file);
}

void Navigation::Clear() {
  NavState& s = Nav_();
  // Slot numbers mean nothing once the crowd is freed. The agents stay listed so that a later
  // Build can place them again.
  for (NavMeshAgent* a : s.agents) a->slot_ = -1;
  FreeAll(s);
}

bool Navigation::built() { return Nav_().mesh != nullptr; }

bool Navigation::SamplePosition(Vec3 point, float range, Vec3& nearest) {
  return NearestPoly(point, range, nearest) != 0;
}

void NavigationWorld::Place(NavMeshAgent& a) {
  NavState& s = Nav_();
  if (!s.crowd) return;
  // The old slot is released first; otherwise the agent would take up two and the crowd would
  // steer around its leftover.
  if (a.slot_ >= 0) s.crowd->removeAgent(a.slot_);
  a.slot_ = -1;
  Vec3 p = a.transform().position();
  Vec3 on;
  // With no polygon in range the agent is still added, at its own unsnapped position.
  if (NearestPoly(p, kSnapRange, on)) p = on;
  const dtCrowdAgentParams params = ParamsOf(a);
  a.slot_ = s.crowd->addAgent(&p.x, &params);
  if (a.slot_ < 0) {
    Log::Error("the crowd is full: \"" + a.gameObject().Path() + "\" does not walk");
    return;
  }
  a.transform().SetPosition(p);
  // Read back instead of copied from p, because Step compares exactly and any rounding inside the
  // transform would look like a move by hand.
  a.written_ = a.transform().position();
  // A fresh slot has no move target, so an unfinished walk has to be requested again.
  if (a.hasDestination_ && !a.stopped_ && !a.arrived_) a.SetDestination(a.destination_);
}

void NavigationWorld::Join(NavMeshAgent& a) {
  NavState& s = Nav_();
  // A second entry for the same agent would have Step handle it twice.
  if (std::find(s.agents.begin(), s.agents.end(), &a) == s.agents.end()) s.agents.push_back(&a);
  Place(a);
}

// Disabling and destroying both end up here, so a repeated call finds slot_ at -1 and no list
// entry, and changes nothing.
void NavigationWorld::Leave(NavMeshAgent& a) {
  NavState& s = Nav_();
  if (s.crowd && a.slot_ >= 0) s.crowd->removeAgent(a.slot_);
  a.slot_ = -1;
  std::erase(s.agents, &a);
}

void NavigationWorld::Step(float dt) {
  NavState& s = Nav_();
  if (!s.crowd || s.agents.empty()) return;
  // An agent whose object was moved by hand since the last step starts again where it stands.
  for (NavMeshAgent* a : s.agents)
    if (a->slot_ >= 0 && a->transform().position() != a->written_) Place(*a);
  s.crowd->update(dt, nullptr);
  for (NavMeshAgent* a : s.agents) {
    if (a->slot_ < 0) continue;
    const dtCrowdAgent& ag = *s.crowd->getAgent(a->slot_);
    Transform& t = a->transform();
    t.SetPosition({ag.npos[0], ag.npos[1], ag.npos[2]});
    a->written_ = t.position();
    const float vx = ag.vel[0], vz = ag.vel[2];
    // The limit is on squared speed, so below 1e-4 units per second the agent keeps its facing.
    // The angle is measured from +Z towards +X: velocity (1, 0, 0) turns it 90 degrees about Y.
    if (a->updateRotation && vx * vx + vz * vz > 1e-8f)
      t.SetRotation(AngleAxis(Atan2(vx, vz), Vec3(0, 1, 0)));
    // The floor of 1e-3 lets an agent with stoppingDistance 0 arrive, as it may never hit the
    // exact point.
    if (a->hasDestination_ && !a->stopped_ && !a->arrived_ &&
        a->remainingDistance() <= std::max(a->stoppingDistance, 1e-3f)) {
      // The destination itself is kept; this flag stops Place and SetStopped from requesting it
      // again.
      a->arrived_ = true;
      s.crowd->resetMoveTarget(a->slot_);
    }
  }
}

// Clear must run while the list is still full, since it resets slot_ through it.
void NavigationWorld::Reset() {
  NavState& s = Nav_();
  Navigation::Clear();
  s.agents.clear();
  s.settings = NavMeshSettings{};
}

}  // namespace platform
