#pragma once
// The nav mesh, its query and the crowd, shared by the navigation sources.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/navigation.h"

namespace platform {

struct NavState {
  NavMeshSettings settings;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  std::vector<NavMeshAgent*> agents;  // enabled agents in the order they were enabled
};

NavState& Nav_();
/// Builds a nav mesh from walkable geometry; a ConfigError names `source` when it cannot.
dtNavMesh* BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                        const std::string& source);
/// The nav mesh polygon nearest to `point` within `range`, and the point on it; 0 when none.
dtPolyRef NearestPoly(Vec3 point, float range, Vec3& nearest);

}  // namespace platform
