#pragma once
// The money effects of the HUD: the money label the game manager writes after every money change,
// and a burst of money particles that fly from the burst point to the target point and add the
// money piece by piece (an entry point for scene bindings).
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class AddMoneyEffecter : public platform::Component {
 public:
  CATBOX_COMPONENT(AddMoneyEffecter)

  platform::Text* text_MoneyText = nullptr;  ///< the label that shows the player's money

  /// Adds `coin` money: with the effect on, as up to 40 particles of at least 25 each, the
  /// remainder at once; below 25, or with the effect off, all of it at once.
  void GetMoneyEvent(int coin);

 private:
  void Launch(platform::Transform& particle, int share);
};

}  // namespace catbox
