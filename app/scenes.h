#pragma once
// The build's scenes, in build order: the splash scene, which loads the next scene in the
// background and releases it when its animation ends, then the play scene "onPlay".

namespace app {

/// The name of the play scene.
inline constexpr const char* kPlayScene = "onPlay";

/// Registers every scene of the build with the scene manager, in build order.
void RegisterScenes();
/// The name of the scene a launch opens first.
const char* FirstScene();

}  // namespace app
