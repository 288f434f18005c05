#pragma once
// The debug overlay's lines from the game (money, stage, levels, coins alive, save file), its
// switches for the sandbox SDK faults (no fill, display failure, close before reward, never
// answer) and the inspector's object tree, made from the scene dump.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/debug_overlay.h"

namespace app {

/// Adds the game's lines to `frame`, applies the fault switches the player flipped and sets every
/// switch to the sandbox's own state (so one a restart cleared shows off); while the inspector is
/// open, rebuilds its tree when it is older than a second of real time.
void FillOverlay(desktop::OverlayFrame& frame, std::vector<desktop::OverlaySwitch>& switches);

/// The inspector's nodes for the scene dump's roots (see app/scene_dump.h): each object labelled
/// by its name, with a line per component ("Rigidbody: enabled, kinematic false, ...") and a
/// position line.
std::vector<desktop::OverlayNode> InspectorTree(const nlohmann::ordered_json& scene);

}  // namespace app
