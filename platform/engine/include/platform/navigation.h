#pragma once
// Navigation on Recast/Detour: a nav mesh built at load from authored walkable geometry, and
// agents that walk it as one DetourCrowd, so they steer around each other. The crowd moves in
// the frame's fixed steps, after the physics step and its trigger callbacks and before
// FixedUpdate, and writes each agent's transform.
//
// Walkable geometry file (JSON under the assets folder, e.g. "navigation/park.json"):
//   { "settings": { "cellSize": 0.01, "cellHeight": 0.01, "agentRadius": 0.03,
//                   "agentHeight": 0.1, "maxClimb": 0.02, "maxSlope": 45, "maxAgents": 32 },
//     "boxes": [ { "center": [0, 0, 0], "size": [1, 0.1, 1] } ],
//     "triangles": [ [[0, 0, 0], [0, 0, 1], [1, 0, 0]] ] }
// The top faces of the boxes and the triangles (either winding) are the walkable surface.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

/// How the nav mesh is rasterised and how large the agents it is built for are (world units).
struct NavMeshSettings {
  float cellSize = 0.05f;    ///< horizontal cell of the voxel grid
  float cellHeight = 0.02f;  ///< vertical cell of the voxel grid
  float agentRadius = 0.1f;  ///< walkable area keeps this far from edges
  float agentHeight = 0.4f;  ///< clearance an agent needs
  float maxClimb = 0.05f;    ///< highest step an agent walks up
  float maxSlope = 45.0f;    ///< steepest walkable slope in degrees
  int maxAgents = 64;        ///< agents the crowd holds at once
};

/// The walkable surface: box tops and triangles.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;                ///< three vertex indices per triangle
  void AddBox(Vec3 center, Vec3 size);       ///< adds the top face of an axis-aligned box
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c);  ///< adds a triangle, either winding
};

class Navigation {
 public:
  /// Builds the nav mesh (replacing any earlier one) and the crowd; agents already enabled join
  /// it. A ConfigError names `source` when no walkable mesh comes out of the geometry.
  static void Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                    const std::string& source);
  /// Reads a walkable geometry file under the assets folder and builds it (see above).
  static void Load(std::string_view relativePath);
  static void Clear();  ///< drops the nav mesh; agents stay put until one is built
  static bool built();  ///< true while a nav mesh exists
  /// The nearest point of the nav mesh within `range` of `point` (on x, y and z), if any.
  static bool SamplePosition(Vec3 point, float range, Vec3& nearest);
};

/// Walks its object over the nav mesh towards a destination, steering around other agents.
class NavMeshAgent : public Component {
 public:
  CATBOX_COMPONENT(NavMeshAgent)
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);  ///< copies the settings, not the crowd slot
  ~NavMeshAgent() override;
  void OnEnable() override;
  void OnDisable() override;

  float speed = 3.5f;             ///< top speed, units per second
  float acceleration = 8.0f;      ///< units per second squared
  float stoppingDistance = 0.0f;  ///< stops once the path left is this short
  float radius = 0.1f;            ///< keeps other agents this far from its centre
  float height = 0.4f;
  bool updateRotation = true;  ///< turns the object to face where it walks

  /// Sets the point to walk to (snapped to the nav mesh); false when no mesh is near it.
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return destination_; }  ///< the destination last set
  bool isStopped() const { return stopped_; }        ///< true while told to stand still
  /// Stops (decelerating, keeping the destination) or resumes walking to the destination.
  void SetStopped(bool stopped);
  /// Length of the path left to the destination; 0 with no destination.
  float remainingDistance() const;
  bool hasPath() const;   ///< true while the agent walks towards a destination
  Vec3 velocity() const;  ///< current velocity
  /// Moves the agent to a point at once (its object too), keeping its destination.
  bool Warp(Vec3 position);
  /// Sends changed speed, acceleration and radius to the crowd.
  void ApplySettings();

 private:
  friend class Navigation;
  friend class NavigationWorld;
  int slot_ = -1;  // crowd agent index while in the crowd
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool stopped_ = false;
  bool arrived_ = false;  // stopped by its stopping distance
  Vec3 written_{0.0f};    // the position last written to the transform
};

}  // namespace platform
