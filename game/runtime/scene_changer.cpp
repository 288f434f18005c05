/*
 * Chains two linear size tweens: the end of the closing one starts the opening one after its
 * delay, so a whole wipe lasts about 0.33 + 0.7 + 0.33 = 1.36 s.
 */
#include "game/runtime/scene_changer.h"

#include "platform/config_error.h"
#include "platform/tween.h"

namespace catbox {

namespace {
constexpr float kStepSeconds = 0.33f;
constexpr float kClosedSeconds = 0.7f;
// Far larger than any screen, so the opened shape never shows an edge.
constexpr float kOpenSize = 50000.0f;
}  // namespace

void SceneChanger::Changer() {
  if (!background)
    throw platform::ConfigError("SceneChanger on \"" + gameObject().Path() +
                                "\" has no background rectangle");
  // The callback captures this pointer instead of `this`, so it doesn't read the component when it
  // runs.
  platform::UIRect* shape = background;
  platform::Tweens::SizeDelta(*shape, platform::Vec2(0.0f), kStepSeconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([shape] {
        platform::Tweens::SizeDelta(*shape, platform::Vec2(kOpenSize), kStepSeconds)
            .SetEase(platform::Ease::Linear)
            .SetDelay(kClosedSeconds);
      });
}

}  // namespace catbox
