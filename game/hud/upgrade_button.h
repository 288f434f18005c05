#pragma once
// One upgrade button: the pressable button, its price text and the lock mark laid over it.
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class UpgradeButton : public platform::Component {
 public:
  CATBOX_COMPONENT(UpgradeButton)

  platform::Button* myBtn = nullptr;       ///< carries the purchase handler
  platform::Text* text_Price = nullptr;    ///< the next level's price, or "MAX"
  platform::GameObject* locked = nullptr;  ///< shown while the upgrade cannot be bought

  /// Writes the real price `cnt` into the price text with the money text.
  void SetText(double cnt);
};

}  // namespace catbox
