#pragma once
// The stage buttons: focusing the saved stage at start-up, the "Next Stage" button shown once the
// newest box has both extra cats and a further stage exists, the press that leaves the field for
// the park (the price is tested here and charged when the park's choice is confirmed), and the
// unlock that follows the choice. The back-stage button is only ever hidden.
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class StageJumper : public platform::Component {
 public:
  CATBOX_COMPONENT(StageJumper)

  platform::Button* btn_FrontStage = nullptr;  ///< the back-stage button; only ever hidden
  platform::Button* btn_NextStage = nullptr;   ///< the "Next Stage" button
  platform::Text* text_NextPrice = nullptr;    ///< the next stage's price
  platform::Text* text_NextStage = nullptr;    ///< the next-stage caption
  platform::Text* text_FrontStage = nullptr;   ///< the back-stage caption, authored
  platform::GameObject* pay = nullptr;         ///< the price group beside the next-stage button

  /// True when the newest box has both extra cats.
  bool CatCounting() const;
  /// Shows "Next Stage" with its price while the newest box is full and a further stage exists,
  /// else hides it; the back-stage button is hidden either way.
  void ButtonSet();
  /// Hides both stage buttons (fever).
  void ButtonCloser();
  /// Focuses stage `num`: saves it as the focused stage, makes its box the game manager's box,
  /// switches to its camera set-up and refreshes the upgrade and cat buttons.
  void StageJump(int num);
  /// Unlocks the stage whose cat the park's choice confirmed (not on a first play), saves, shows
  /// the HUD bars again, gives the boxes their cats' looks and, after a next-stage press, starts
  /// the new stage's day.
  void UnlockStage();
  /// The next-stage press: with the money for the price, ends the day and opens the park.
  void OnNextStage();

 private:
  void RequireButtons() const;
};

}  // namespace catbox
