#include "platform/desktop/world_texts.h"

#include <vector>

#include "platform/camera.h"
#include "platform/desktop/view_projection.h"
#include "platform/query.h"
#include "platform/ui.h"

namespace desktop {

void AddWorldTexts(UiBatch& batch, const platform::Mat4& viewProjection, float width,
                   float height) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  static std::vector<platform::WorldText*> texts;  // reused from frame to frame
  platform::Query::Components(texts);
  const platform::Vec3 up = camera->transform().rotation() * platform::Vec3(0.0f, 1.0f, 0.0f);
  for (const platform::WorldText* text : texts) {
    if (text->text.empty()) continue;
    const platform::Vec3 at = text->transform().position();
    platform::Vec2 centre, top;
    if (!WorldToScreen(viewProjection, at, width, height, centre) ||
        !WorldToScreen(viewProjection, at + up * text->fontSize, width, height, top))
      continue;
    const float pixels = glm::length(top - centre);
    UiFrame frame;
    frame.centre = centre;
    // Wide enough that a number never wraps.
    frame.half = platform::Vec2(width, pixels);
    // A dark copy a little below and to the right keeps light numbers readable over any ground.
    batch.Label(text->text, frame, pixels, text->color,
                platform::Vec2(pixels * 0.06f, -pixels * 0.06f),
                platform::Color{0.12f, 0.08f, 0.02f, text->color.a * 0.7f});
  }
}

}  // namespace desktop
