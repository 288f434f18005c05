#pragma once
// A zone that pushes every coin inside it with a constant force on every physics step.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace catbox {

class CoinForce : public platform::Component {
 public:
  CATBOX_COMPONENT(CoinForce)

  platform::Vec3 force{0.0f};  ///< the continuous force on each coin in the zone

  /// Pushes a coin staying in the zone.
  void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace catbox
