#pragma once
// A purchase's flash: the button's face lights up towards white and eases back to its own colour,
// so a press that bought something looks different from one that did not.
#include "platform/math.h"
#include "platform/ui.h"

namespace catbox {

class ButtonFlash {
 public:
  float light = 0.75f;     ///< share of white at the flash's peak
  float duration = 0.35f;  ///< seconds back to the button's own colour

  /// Lights `face` up and eases it back to the colour it had before its first flash.
  void Play(platform::Image* face);

 private:
  platform::Color base_{1.0f};
  bool known_ = false;
};

}  // namespace catbox
