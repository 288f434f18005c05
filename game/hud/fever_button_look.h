#pragma once
// Makes the fever button show the gauge: its face fills with the gauge's fill, and its glow shows
// while the full gauge has armed it and it is shown, so the player sees both how close a fever is
// and when a press starts one. Presentation only: it reads the fever state and writes nothing else.
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class FeverButtonLook : public platform::Component {
 public:
  CATBOX_COMPONENT(FeverButtonLook)

  platform::Image* face = nullptr;       ///< the button's face; its fill follows the gauge
  platform::GameObject* glow = nullptr;  ///< shown while the button is shown and armed

  /// Follows the gauge and the armed state.
  void LateUpdate() override;
};

}  // namespace catbox
