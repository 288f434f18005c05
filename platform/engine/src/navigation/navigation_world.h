#pragma once
// The engine's side of navigation: the crowd's fixed step and the reset at shutdown.

namespace platform {

class NavMeshAgent;

class NavigationWorld {
 public:
  /// Moves the crowd by `dt` seconds and writes every agent's transform.
  static void Step(float dt);
  static void Reset();  ///< drops the nav mesh, the crowd and every agent (engine shutdown)
  static void Join(NavMeshAgent& agent);   ///< an agent was enabled
  static void Leave(NavMeshAgent& agent);  ///< an agent was disabled or destroyed
  static void Place(NavMeshAgent& agent);  ///< (re)adds an agent to the crowd where it stands
};

}  // namespace platform
