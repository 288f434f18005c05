#pragma once
// The play field as a script sees it: every box (stage, shown, cooling down, grabs so far, screen
// point), the coin accounting (pooled, loose, caught, and the running totals spawned, collected
// and lost) and the park (each placed cat's colour, world position and screen point, the selected
// colour or null, whether the hint shows). Screen points are under the main camera in the pixels
// `tap` takes, null behind it. Null before the play scene exists.
#include <nlohmann/json.hpp>

namespace app {

/// {"boxes": [...], "coins": {...}, "park": {...}} of the live play scene, or null.
nlohmann::ordered_json FieldDump();

}  // namespace app
