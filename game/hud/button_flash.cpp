#include "game/hud/button_flash.h"

#include "platform/tween.h"

namespace catbox {

void ButtonFlash::Play(platform::Image* face) {
  if (!face) return;
  // The colour of the first flash is the authored one; a flash over a flash starts from it again.
  if (!known_) {
    base_ = face->color;
    known_ = true;
  }
  platform::Tweens::Kill(face);
  face->color =
      platform::Color{base_.r + (1.0f - base_.r) * light, base_.g + (1.0f - base_.g) * light,
                      base_.b + (1.0f - base_.b) * light, base_.a};
  platform::Tweens::Color(*face, base_, duration).SetEase(platform::Ease::OutQuad);
}

}  // namespace catbox
