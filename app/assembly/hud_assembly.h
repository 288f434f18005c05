#pragma once
// Builds the play scene's HUD from its authored description:
//
//   "canvas":       the UI tree (see ui_builder.h); an element may also ask for
//                   "boing": { "boingSize": [x, y, z], "duration": seconds } (a pulse) and
//                   "rotate": true (a swing about the vertical axis)
//   "uiManager":    { "object": name, field: path, ... } the UIManager's object and, per
//                   field, the path of the element it refers to ("Canvas/Top/MoneyText")
//   "sceneChanger": { "object": name, "background": path } the wipe and its shape
//
// A UIManager field left out of the description stays unset. The add-cat button component sits
// on the element named by "addCatButton"; the code that fills its fields finds it there.
#include <nlohmann/json.hpp>

namespace app {

/// Builds the UI tree, the UIManager and the SceneChanger of `hud`, and the pulses and swings
/// its elements ask for; must run inside a scene build scope so that fields are set before the
/// components wake. A missing path or malformed data is a ConfigError naming it.
void AssembleHud(const nlohmann::json& hud);

}  // namespace app
