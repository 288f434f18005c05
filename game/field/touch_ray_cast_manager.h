#pragma once
// Touch picking in the park. For now it only holds the switch that enables picking.
#include "platform/object.h"

namespace catbox {

class TouchRayCastManager : public platform::Component {
 public:
  CATBOX_COMPONENT(TouchRayCastManager)

  // The ray cast that picks a park cat comes with the touch-input work.
  bool onPlay = false;  ///< true while taps pick park cats
};

}  // namespace catbox
