#pragma once
// The play field as a script sees it: every box (stage, shown, cooling down, grabs so far, screen
// point, and "screenBounds" [x, y, width, height], the rectangle its drawn parts cover on the
// screen, in the same pixels as the ui dump's rects, or null while the box is hidden), the coin
// accounting (pooled, loose, caught, and the running totals spawned, collected and lost) and the
// park (each placed cat's colour, world position and screen point, the selected colour or null,
// whether the hint shows). Screen points are under the main camera in the pixels `tap` takes, null
// behind it. Null before the play scene exists.
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace app {

/// Where a screen pixel is drawn: the window's pixel in a window; empty, the pixel itself.
using ScreenPlacement = std::function<platform::Vec2(platform::Vec2)>;

/// {"boxes": [...], "coins": {...}, "park": {...}} of the live play scene, or null.
nlohmann::ordered_json FieldDump(const ScreenPlacement& place = {});

/// [x, y, width, height] of the screen rectangle from `low` to `high` as `place` draws it,
/// rounded to tenths of a pixel.
nlohmann::ordered_json PlacedRect(platform::Vec2 low, platform::Vec2 high,
                                  const ScreenPlacement& place);

}  // namespace app
