#pragma once
// The money effects of the HUD: the money label the game manager writes after every money change,
// and a burst of money particles that fly from the burst point to the target point and add the
// money piece by piece (an entry point for scene bindings). Whenever the label's text changes it
// lights up in `pulseColor` and eases back to its own colour over `pulseDuration`, so money that
// comes in is seen to tick up.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class AddMoneyEffecter : public platform::Component {
 public:
  CATBOX_COMPONENT(AddMoneyEffecter)

  platform::Text* text_MoneyText = nullptr;  ///< the label that shows the player's money
  platform::Color pulseColor{1.0f};          ///< the label's colour as it changes
  float pulseDuration = 0.0f;                ///< seconds back to its own colour; 0: no pulse

  /// Adds `coin` money: with the effect on, as up to 40 particles of at least 25 each, the
  /// remainder at once; below 25, or with the effect off, all of it at once.
  void GetMoneyEvent(int coin);
  /// Lights the label up when its text changed since the last frame.
  void LateUpdate() override;

 private:
  void Launch(platform::Transform& particle, int share);

  std::string shown_;  // the label's text at the last look; its storage is reused
  platform::Color base_{1.0f};
  bool looked_ = false;
};

}  // namespace catbox
