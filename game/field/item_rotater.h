#pragma once
// Turns its object endlessly: each activation starts a linear local rotation towards
// `rotateValue` over `duration` seconds, restarting from the start at the end of every loop.
#include "platform/math.h"
#include "platform/object.h"

namespace catbox {

class ItemRotater : public platform::Component {
 public:
  CATBOX_COMPONENT(ItemRotater)

  platform::Vec3 rotateValue{0.0f};  ///< end angles in degrees (beyond 360 makes whole turns)
  float duration = 1.0f;             ///< seconds per loop

  /// Starts the endless rotation.
  void OnEnable() override;
};

}  // namespace catbox
