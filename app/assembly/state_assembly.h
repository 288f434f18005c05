#pragma once
// Builds the play scene's game state from its authored description:
//
//   "dataManager": { "object": name, "base_Income", "base_Speed": numbers, "base_Count": [numbers],
//                    "price_MoreCat", "price_Stage": [integers] (prices, none negative),
//                    "maximizeStageSize": integer,
//                    "quest": [ { "document", "questType": "click" | "getMoney" | "upgrade",
//                    "count" } ], "player": the new player's record, as the save file holds it }
//   "camera":      { "object": name, "position": [x, y, z], "rotation": [Euler degrees],
//                    "fieldOfView", "blendTime" }
//   "gameManager": { "object": name, "onPlay": bool, "moneyText": path, "nextStageButton": path,
//                    "sceneChanger": path, "catMaterials": [ { "name", "color": [r, g, b, a] } ],
//                    "cameraRigs": { "object": name, "cameras": [ set-up ] } }
//
// A camera set-up reads { "name", "position", "rotation", "fieldOfView" }; set-up 0 is the park
// view and 1 + k the view of stage k, where 1 to 4 double as the field views for growing
// numbers of boxes. The paths name objects the HUD assembly built before
// ("Canvas/Top/MoneyText"). The boxes come with the field (field_assembly.h).
#include <nlohmann/json.hpp>

#include "game/state/game_manager.h"

namespace app {

/// Builds the data manager, the main camera, the game manager with the components it calls and
/// the camera set-ups of `state`, and wires them; must run inside a scene build scope after the
/// HUD was built. A missing path or malformed data is a ConfigError naming it.
catbox::GameManager& AssembleState(const nlohmann::json& state);
/// Builds the data manager that `state` describes (its "dataManager") on an object of its own.
/// The first scene builds it so that its start-up runs with that scene's objects; the play
/// scene's copy then removes itself, the first instance staying. Same rules as AssembleState.
void BuildDataManager(const nlohmann::json& state);

}  // namespace app
