/*
 * Starts one repeating tween per activation; linear easing keeps the speed constant within each
 * loop.
 */
#include "game/field/item_rotater.h"

#include "platform/tween.h"

namespace catbox {

void ItemRotater::OnEnable() {
  platform::Tweens::LocalRotate(transform(), rotateValue, duration,
                                platform::RotateMode::FastBeyond360)
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1);
}

}  // namespace catbox
