#pragma once
// One upgrade button: the pressable button, its price text, the lock mark laid over it and, when
// the scene gives them, the level label and the face that flashes on a purchase.
#include "game/hud/button_flash.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class UpgradeButton : public platform::Component {
 public:
  CATBOX_COMPONENT(UpgradeButton)

  platform::Button* myBtn = nullptr;       ///< carries the purchase handler
  platform::Text* text_Price = nullptr;    ///< the next level's price, or "MAX"
  platform::GameObject* locked = nullptr;  ///< shown while the upgrade cannot be bought
  platform::Text* text_Level = nullptr;    ///< the level bought so far ("Lv 3"); optional
  platform::Image* face = nullptr;         ///< flashes on a purchase; optional
  ButtonFlash flash;                       ///< how the face flashes

  /// Writes the real price `cnt` into the price text with the money text.
  void SetText(double cnt);
  /// Writes the level `level` (0 for none bought) into the level label, when there is one.
  void SetLevel(int level);
  /// Flashes the face after a purchase.
  void Flash() { flash.Play(face); }
};

}  // namespace catbox
