#pragma once
// The short notice a rewarded button shows when it is pressed with no advert ready to play: the
// press still asks for the advert (which starts a load), and the notice tells the player why
// nothing else happens. It hides itself after `showFor` seconds of game time.
#include "platform/object.h"

namespace catbox {

class RewardNotice : public platform::Component {
 public:
  CATBOX_COMPONENT(RewardNotice)

  platform::GameObject* notice = nullptr;  ///< the notice shown ("No video available")
  float showFor = 1.5f;                    ///< seconds it stays shown

  /// A rewarded button's press: shows the notice when no rewarded advert is ready.
  void OnRewardedPress();
  /// The auto-clicker button's press: as above, unless the auto-clicker already runs (then the
  /// press asks for no advert).
  void OnAutoClickerPress();
  /// Counts the shown notice down and hides it.
  void Update() override;

 private:
  void Show();

  float left_ = 0.0f;
};

}  // namespace catbox
