#pragma once
// The options panel. For now it only offers the opening step that the game's start-up calls; the
// switches and the haptic pulse come with the options work.
#include "platform/object.h"

namespace catbox {

class OptionManager : public platform::Component {
 public:
  CATBOX_COMPONENT(OptionManager)

  static OptionManager* inst;  ///< the first instance; later ones do not replace it

  /// Becomes the instance unless one is already set.
  void Awake() override {
    if (!inst) inst = this;
  }
  void OnDestroy() override {
    if (inst == this) inst = nullptr;
  }

  /// Shows the panel's controls at the start of play.
  void OnOption() {}  // the options work fades the cover away and shows the controls here
};

}  // namespace catbox
