#pragma once
// Makes an element pulse for as long as it lives: up to `boingSize`, back to its normal size, and
// again. Each enable starts the pulse afresh; a pulse left over from an earlier enable ends at its
// next step instead of fighting the new one over the scale.
#include "platform/math.h"
#include "platform/object.h"

namespace catbox {

class Boing : public platform::Component {
 public:
  CATBOX_COMPONENT(Boing)

  platform::Vec3 boingSize{1.0f};  ///< the scale at the top of a pulse
  float duration = 0.0f;           ///< seconds per half pulse

  /// Starts the pulse.
  void OnEnable() override;

  /// Starts one pulse, which starts the next when it ends.
  void BoingNow();

 private:
  void Pulse(unsigned loop);

  unsigned loop_ = 0;  // bumped on every enable; a pulse of an older loop stops chaining
};

}  // namespace catbox
