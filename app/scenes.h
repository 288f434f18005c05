#pragma once
// The build's scenes, in build order: the splash scene, which loads the next scene in the
// background and releases it when its animation ends, then the play scene "onPlay", then the
// services test scene, which is opened only on request.

namespace app {

/// The name of the play scene.
inline constexpr const char* kPlayScene = "onPlay";
/// The app's bundle identifier.
inline constexpr const char* kBundleIdentifier = "org.catbox.game";

/// Registers every scene of the build with the scene manager, in build order.
void RegisterScenes();
/// The name of the scene a launch opens first.
const char* FirstScene();

}  // namespace app
