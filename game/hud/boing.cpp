/*
 * Chains two scale tweens, up and back, through their completion callbacks; each callback compares
 * the loop number it captured with loop_ to decide whether to go on.
 */
#include "game/hud/boing.h"

#include "platform/tween.h"

namespace catbox {

void Boing::OnEnable() {
  ++loop_;
  BoingNow();
}

void Boing::BoingNow() { Pulse(loop_); }

void Boing::Pulse(unsigned loop) {
  platform::Tweens::Scale(transform(), boingSize, duration)
      .SetEase(platform::Ease::Linear)
      .OnComplete([this, loop] {
        // An outdated pulse stops here without scaling back.
        if (loop != loop_) return;
        platform::Tweens::Scale(transform(), platform::Vec3(1.0f), duration)
            .SetEase(platform::Ease::Linear)
            .OnComplete([this, loop] {
              if (loop == loop_) Pulse(loop);
            });
      });
}

}  // namespace catbox
