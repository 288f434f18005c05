#pragma once
// The money effects of the HUD. For now it only holds the money label that the game manager
// writes after every money change.
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class AddMoneyEffecter : public platform::Component {
 public:
  CATBOX_COMPONENT(AddMoneyEffecter)

  // The floating numbers and money particles come with the money-effect work.
  platform::Text* text_MoneyText = nullptr;  ///< the label that shows the player's money
};

}  // namespace catbox
