#pragma once
// Launching the game as a real start does, and ending a launch so that the same process can
// launch again on the same data folder (a restart).
#include <cstdint>
#include <string>

namespace app {

/// What a launch needs to know.
struct LaunchDef {
  std::string assetsDir;   ///< the authored data folder
  std::string dataDir;     ///< the persistent data folder (must exist)
  std::uint64_t seed = 1;  ///< the random seed
  std::string sdkProfile;  ///< the sandbox SDK profile file
  std::string scene;       ///< a scene opened instead of the game; empty: the game's first scene
};

/// Boots the engine, registers the scenes and start-up hooks, installs the sandbox SDKs, opens the
/// first scene and runs the after-first-scene hooks. A ConfigError when authored data is missing.
void Launch(const LaunchDef& def);
/// Ends everything a launch set up: the engine, the services' process state and the sandboxes.
void EndLaunch();

}  // namespace app
