#include "game/hud/button_flash.h"

#include "platform/tween.h"

namespace catbox {

namespace {

constexpr float kLight = 0.75f;     // share of white at the flash's peak
constexpr float kDuration = 0.35f;  // seconds back to the button's own colour

}  // namespace

void ButtonFlash::Play(platform::Image* face) {
  if (!face) return;
  // The colour of the first flash is the authored one; a flash over a flash starts from it again.
  if (!known_) {
    base_ = face->color;
    known_ = true;
  }
  platform::Tweens::Kill(face);
  face->color = platform::Color{base_.r + (1.0f - base_.r) * kLight,
                                base_.g + (1.0f - base_.g) * kLight,
                                base_.b + (1.0f - base_.b) * kLight, base_.a};
  platform::Tweens::Color(*face, base_, kDuration).SetEase(platform::Ease::OutQuad);
}

}  // namespace catbox
