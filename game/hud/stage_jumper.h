#pragma once
// The stage buttons: focusing the saved stage at start-up and the "Next Stage" button. For now it
// holds the next-stage button and the focus step the game's start-up relies on.
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class StageJumper : public platform::Component {
 public:
  CATBOX_COMPONENT(StageJumper)

  platform::Button* btn_NextStage = nullptr;  ///< the "Next Stage" button

  /// Focuses stage `num`: saves it as the focused stage, makes its box the game manager's box,
  /// switches to its camera set-up and refreshes the upgrade and cat buttons.
  void StageJump(int num);
  /// Shows or hides "Next Stage" for the newest box.
  void ButtonSet() {}  // the stage-progression work shows the price and binds the press here
};

}  // namespace catbox
