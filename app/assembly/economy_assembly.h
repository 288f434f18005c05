#pragma once
// Wires the play scene's economy and rhythm from their authored description
// ("scenes/onPlay/economy.json"), once the HUD and the game state are built:
//
//   "upgrades":      { "buttons": [ { "object", "myBtn", "text_Price", "locked" } x 3 ] }
//                    income, speed, count, in that order
//   "addCat":        { "body", "btn", "text_Name", "text_Price" }
//   "stageJumper":   { "btn_FrontStage", "btn_NextStage", "text_NextPrice", "text_NextStage",
//                      "text_FrontStage", "pay" }
//   "fever":         { "fever_Effect", "fever_Background", "fever_UI", "fever_Button",
//                      "fever_Countdown", "fever_Gauge", "rewardFever": { "button", "type" },
//                      "autoClicker": button path }
//   "moneyEffects":  { "useMoneyFX", "boomPoint", "tartgetPoint", "boomRange" }
//   "options":       { "object", "button_Gear", "button_Vibelate", "button_Sound",
//                      "body_InnerBackground", "image_Cover", "size_Off", "size_On",
//                      "Vibe_Interval" }
//   "dayOver":       { "object", "light": { "name", "direction", "intensity" }, "_nightColor",
//                      "_dayOverLabelRt", "_collectedLabelRt", "_buttonRt", "_dayAndNightRt",
//                      "continueTimeout" }
//
// Paths are object paths from the root ("Canvas/Bottom/AddCat"). The buttons a scene binds
// (reward fever, auto-clicker, options switches, continue) get their scene-bound listeners here.
// The pool template parts "fxMoney" (on a floating number, with "point_Start" and "point_End"),
// "fxMoneyText" (on its moving child: "fontSize", "color") and "moneyParticle" ("sprite",
// "color", "size") are registered by RegisterEconomyParts.
#include <nlohmann/json.hpp>

namespace app {

/// Makes the money-effect template parts known to the pool's templates.
void RegisterEconomyParts();

/// Fills the economy components of the built scene from `economy`; must run inside the play
/// scene's build scope after the HUD and state assemblies. A missing path or malformed data is a
/// ConfigError naming it.
void AssembleEconomy(const nlohmann::json& economy);

}  // namespace app
