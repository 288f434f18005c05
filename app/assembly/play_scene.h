#pragma once
// The play scene "onPlay" from its authored files under assets/scenes/onPlay/: physics settings,
// field, runtime, HUD, state and economy, assembled in the order their references need.
#include <nlohmann/json.hpp>

namespace app {

/// The authored description of the play scene, one JSON object per file (physics.json, the
/// gravity, layers and which layers collide, is read by the physics settings loader itself).
struct PlaySceneData {
  nlohmann::json field;    ///< field.json
  nlohmann::json runtime;  ///< runtime.json
  nlohmann::json hud;      ///< hud.json
  nlohmann::json state;    ///< state.json
  nlohmann::json economy;  ///< economy.json
};

/// Reads the play scene's files; a missing or malformed file is a ConfigError naming it.
PlaySceneData LoadPlaySceneData();

/// Builds the play scene from `data` inside one scene build scope; malformed data is a
/// ConfigError naming the file, its part and the item.
void AssemblePlayScene(const PlaySceneData& data);

}  // namespace app
