#pragma once
// The nav mesh, its query and the crowd, shared by the navigation sources.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation.h"

namespace platform {

/// Frees a Recast or Detour object with the library's own function.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using NavMeshHandle = std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>>;
using NavQueryHandle = std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdHandle = std::unique_ptr<dtCrowd, Freer<dtCrowd, dtFreeCrowd>>;

struct NavState {
  NavMeshSettings settings;
  NavMeshHandle mesh;
  NavQueryHandle query;
  CrowdHandle crowd;
  std::vector<NavMeshAgent*> agents;  // enabled agents in the order they were enabled
};

NavState& Nav_();
/// Builds a nav mesh from walkable geometry; a ConfigError names `source` when it cannot.
NavMeshHandle BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                           const std::string& source);
/// The nav mesh polygon nearest to `point` within `range`, and the point on it; 0 when none.
dtPolyRef NearestPoly(Vec3 point, float range, Vec3& nearest);

}  // namespace platform
