// Walkable geometry to a Detour nav mesh through Recast's voxel pipeline, as one tile.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

#include "navigation/nav_state.h"
#include "platform/config_error.h"

namespace platform {

namespace {

// Detour's default query filter skips polygons whose flags are all zero, so walkable ones need at
// least one bit.
constexpr unsigned short kWalkableFlag = 1;

// Makes each Recast free function a deleter, so the throws in BuildNavMesh release whatever stages
// were already built.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

[[noreturn]] void Fail(const std::string& source, const std::string& why) {
  throw ConfigError(source + ": the nav mesh cannot be built: " + why);
}

}  // namespace

// Only the top face is added, as two triangles; the sides and bottom contribute nothing. A box
// centred at y 1 with height 2 gives a surface at y = 1 + 1 = 2.
void NavGeometry::AddBox(Vec3 center, Vec3 size) {
  const Vec3 h = size * 0.5f;
  const float y = center.y + h.y;
  AddTriangle({center.x - h.x, y, center.z - h.z}, {center.x - h.x, y, center.z + h.z},
              {center.x + h.x, y, center.z + h.z});
  AddTriangle({center.x - h.x, y, center.z - h.z}, {center.x + h.x, y, center.z + h.z},
              {center.x + h.x, y, center.z - h.z});
}

// With a = (0,0,0), b = (1,0,1) and c = (0,0,1) the normal's y is 1*0 - 1*1 = -1, so b and c trade
// places. A vertical triangle has y 0 and keeps its order.
void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
  // Recast walks on triangles whose normal points up: turn the others over.
  if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
  // Corners are not shared between triangles: each call appends three vertices, so the second
  // triangle uses indices 3, 4 and 5.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

dtNavMesh* BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& s,
                        const std::string& source) {
  if (geometry.triangles.empty()) Fail(source, "no walkable geometry");
  // The negated comparisons also refuse NaN, which a plain "<= 0" test would let through. A radius
  // of zero is allowed.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentRadius >= 0.0f) ||
      !(s.agentHeight > 0.0f) || s.maxAgents < 1)
    Fail(source, "cell sizes, agent height and maxAgents must be positive");
  // Recast takes a flat float array, so this relies on Vec3 being three packed floats. Taking
  // element 0 needs the emptiness check above.
  const float* verts = &geometry.vertices[0].x;
  const int nv = static_cast<int>(geometry.vertices.size());
  const int nt = static_cast<int>(geometry.triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // From here lengths become voxel counts. Height and radius round up and climb rounds down, so
  // rounding never grants an agent more than its settings: at a cell height of 0.25, a height of
  // 1.9 becomes 8 cells and a climb of 0.4 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // With radius 0.5 and cell size 0.25 this is 24 + 1 = 25 cells. The added 1 keeps the limit
  // above zero for a zero radius, as Recast reads zero as no limit.
  cfg.maxEdgeLen = static_cast<int>(12.0f * s.agentRadius / cfg.cs) + 1;
  cfg.maxSimplificationError = 1.3f;
  // Both areas count cells, so the ground they cover changes with the square of the cell size.
  cfg.minRegionArea = 8;
  cfg.mergeRegionArea = 20;
  // Detour accepts at most six vertices per polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  // Room above the surface for the agents' clearance, and a cell of margin around it: this
  // Recast can write past its grid for a triangle lying on the bounds' edge.
  cfg.bmax[1] += s.agentHeight + cfg.ch;
  for (int axis : {0, 2}) {
    cfg.bmin[axis] -= cfg.cs;
    cfg.bmax[axis] += cfg.cs;
  }
  cfg.bmin[1] -= cfg.ch;
  // Must follow the changes to the bounds, or the grid would not cover the added margin.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Checked before the heightfield is allocated. A grid of 2000 by 2000 cells just passes; one
  // more column does not.
  if (static_cast<long>(cfg.width) * cfg.height > 4'000'000)
    Fail(source, "the walkable area is too large for the cell size");

  rcContext ctx(false);
  Heightfield hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    Fail(source, "no heightfield");
  // Zero is Recast's unwalkable area. Marking changes only triangles within the slope limit;
  // steeper ones are still rasterised and so block the space they fill.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, geometry.triangles.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, geometry.triangles.data(), areas.data(), nt, *hf,
                            cfg.walkableClimb))
    Fail(source, "the triangles cannot be rasterised");
  // This filter can turn spans walkable, so it runs before the two that take walkability away.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    Fail(source, "no compact heightfield");
  // The compact form replaces the heightfield from here on, so its memory is given back before the
  // later stages allocate.
  hf.reset();
  // Erosion comes first so that regions form only where an agent's centre fits. The regions are
  // grown from the distance field and need it built before them.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    Fail(source, "no walkable regions");
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    Fail(source, "no contours");
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    Fail(source, "no polygons");
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    Fail(source, "no detail mesh");
  // Recast can succeed with zero polygons. Caught here, the message points to the radius; further
  // on, Detour's refusal would be reported as too many polygons.
  if (pmesh->npolys == 0)
    Fail(source, "no walkable area is left once the agent radius is kept from the edges");
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are world lengths, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  // The polygon mesh stores vertices as cell coordinates, so Detour needs the same cell sizes and
  // origin to turn them back into positions.
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) Fail(source, "too many polygons");
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA makes the mesh the owner of `data` once init succeeds. On failure the buffer
  // is still ours and is freed along with the mesh.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Fail(source, "the nav mesh rejected its data");
  }
  return mesh;
}

}  // namespace platform
