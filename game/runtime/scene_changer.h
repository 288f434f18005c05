#pragma once
// The screen wipe that accompanies every camera switch: the wipe shape closes to nothing and,
// after a pause, opens again far beyond the screen. Nothing waits for it, and a new wipe started
// while one runs simply animates the same rectangle as well.
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class SceneChanger : public platform::Component {
 public:
  CATBOX_COMPONENT(SceneChanger)

  platform::UIRect* background = nullptr;  ///< the wipe shape whose size is animated

  /// Plays the wipe and returns at once.
  void Changer();
};

}  // namespace catbox
