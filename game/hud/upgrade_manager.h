#pragma once
// The income, speed and count upgrade buttons. For now it only offers the refresh that the
// game's start-up and the stage focus call.
#include "platform/object.h"

namespace catbox {

class UpgradeManager : public platform::Component {
 public:
  CATBOX_COMPONENT(UpgradeManager)

  /// Refreshes every upgrade button from the focused stage's levels.
  void SetButtons() {}  // the upgrade work writes the prices and binds the purchases here
};

}  // namespace catbox
