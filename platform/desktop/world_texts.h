#pragma once
// The world texts (the floating numbers over the field) as UI glyphs: each shown WorldText is
// drawn centred on the screen point of its object, at the pixel height its world size has there,
// over the scene and under the HUD, each over a dark copy of itself that keeps it readable. Texts
// behind the camera are left out.
#include "platform/desktop/ui_batch.h"
#include "platform/math.h"

namespace desktop {

/// Appends every shown world text to `batch` for a screen of `width` × `height` UI pixels.
void AddWorldTexts(UiBatch& batch, const platform::Mat4& viewProjection, float width, float height);

}  // namespace desktop
