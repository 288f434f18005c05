#pragma once
// The economy's part of the dumps: every HUD control of the play scene with what a player sees of
// it, the fever and day state the game dump adds, and the haptic requests since the last dump.
#include <nlohmann/json.hpp>

#include "platform/haptics.h"

namespace app {

/// Every economy HUD control: its text, shown or hidden, interactable, the lock marks, the fever
/// gauge fill and the day's remaining time; null before the play scene.
nlohmann::ordered_json HudJson();
/// Adds the fever, auto-clicker and day fields of the game manager to the game dump `game`.
void AddFeverFields(nlohmann::ordered_json& game);
/// {time, pattern} of every request `haptics` recorded since the last call, which forgets them.
nlohmann::ordered_json TakeHaptics(platform::RecordingHaptics& haptics);

}  // namespace app
