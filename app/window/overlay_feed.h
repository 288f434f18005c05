#pragma once
// The debug overlay's lines from the game (money, stage, levels, coins alive, save file) and its
// switches for the sandbox SDK faults (no fill, display failure, close before reward, never
// answer).
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/debug_overlay.h"

namespace app {

/// Adds the game's lines to `frame`, applies the fault switches the player flipped and sets every
/// switch to the sandbox's own state (so one a restart cleared shows off).
void FillOverlay(desktop::OverlayFrame& frame, std::vector<desktop::OverlaySwitch>& switches);

}  // namespace app
