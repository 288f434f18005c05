#pragma once
// The splash scene, built from "scenes/splash.json":
//
//   "canvas":            the splash's UI tree (see app/assembly/ui_builder.h); its root carries
//                        the canvas group that fades and the scene transfer, and is kept across
//                        the load it starts
//   "logo":              path of the logo image below the root ("Splash/Logo")
//   "targetSceneIndex":  build index of the scene to load in the background
//   "fade":              { "fadeIn", "hold", "fadeOut" } seconds of the animation
//
// The splash also holds the data manager, built from the play scene's authored "dataManager"
// (scenes/onPlay/state.json) and kept across scene loads.

#include <nlohmann/json.hpp>

namespace app {

/// Name of the splash scene.
inline constexpr const char* kSplashScene = "Splash";

/// Builds the splash scene's objects from "scenes/splash.json"; missing or malformed data is a
/// ConfigError naming it.
void BuildSplashScene();
/// Builds the splash scene's objects from `data`, the content of that file.
void AssembleSplash(const nlohmann::json& data);

}  // namespace app
