/*
 * Ties a component to its slot in the shared crowd: enabling joins it, disabling or destroying
 * leaves. The destination is stored in the agent apart from the crowd's move target, so it
 * survives a stop or the loss of the slot and can be requested again. A negative slot_ means the
 * agent is not in the crowd, and the getters then fall back to simple answers.
 */
#include <cmath>

#include "navigation/nav_state.h"
#include "navigation/navigation_world.h"

namespace platform {

namespace {

// Snap range of destinations, as for placements.
constexpr float kSnapRange = 2.0f;

// Null without a crowd or slot, so callers test the result rather than both conditions.
const dtCrowdAgent* CrowdAgent(int slot) {
  NavState& s = Nav_();
  return s.crowd && slot >= 0 ? s.crowd->getAgent(slot) : nullptr;
}

}  // namespace

// Only the settings are copied. A slot belongs to one agent, so the copy has to join for itself.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      updateRotation(other.updateRotation) {}

NavMeshAgent::~NavMeshAgent() { NavigationWorld::Leave(*this); }

void NavMeshAgent::OnEnable() { NavigationWorld::Join(*this); }
void NavMeshAgent::OnDisable() { NavigationWorld::Leave(*this); }

bool NavMeshAgent::SetDestination(Vec3 target) {
  Vec3 on;
  const dtPolyRef ref = NearestPoly(target, kSnapRange, on);
  // A target with no polygon in range leaves the previous destination in force.
  if (!ref) return false;
  destination_ = on;
  hasDestination_ = true;
  arrived_ = false;
  // A stopped or unplaced agent only remembers the target; SetStopped(false) or
  // NavigationWorld::Place requests it later.
  if (slot_ >= 0 && !stopped_) Nav_().crowd->requestMoveTarget(slot_, ref, &on.x);
  return true;
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  if (slot_ < 0) return;
  if (stopped)
    Nav_().crowd->resetMoveTarget(slot_);
  else if (hasDestination_ && !arrived_)
    SetDestination(destination_);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  const dtCrowdAgent* ag = CrowdAgent(slot_);
  if (!ag) return glm::distance(transform().position(), destination_);
  const Vec3 here{ag->npos[0], ag->npos[1], ag->npos[2]};
  // Without a valid target and corners there is no path to measure, so the straight distance
  // stands in.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
    return glm::distance(here, destination_);
  float length = 0.0f;
  Vec3 from = here;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 corner{ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1],
                      ag->cornerVerts[i * 3 + 2]};
    // Corners 3 and then 4 apart, with the destination 5 beyond the last and no end flag, add up
    // to 12.
    length += glm::distance(from, corner);
    from = corner;
  }
  // The crowd looks a few corners ahead; past them the rest is taken as a straight line.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    length += glm::distance(from, destination_);
  return length;
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ag = CrowdAgent(slot_);
  return ag && hasDestination_ && !arrived_ && !stopped_ &&
         ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

Vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = CrowdAgent(slot_);
  return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.0f);
}

bool NavMeshAgent::Warp(Vec3 position) {
  Vec3 on;
  if (!NearestPoly(position, kSnapRange, on)) return false;
  transform().SetPosition(on);
  if (slot_ >= 0) NavigationWorld::Place(*this);
  return true;
}

void NavMeshAgent::ApplySettings() {
  // Placing again removes and re-adds the agent, which hands the crowd the current settings.
  if (slot_ >= 0) NavigationWorld::Place(*this);
}

}  // namespace platform
