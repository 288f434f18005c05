#pragma once
// Touch picking in the park: while `onPlay` is set, a tap is cast as a ray from the main camera
// against the "Characters" layer, and a hit on a collider tagged "Character" selects that cat.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace catbox {

class TouchRayCastManager : public platform::Component {
 public:
  CATBOX_COMPONENT(TouchRayCastManager)

  bool onPlay = false;            ///< true while taps pick park cats
  platform::Ray ray;              ///< the ray of the last handled tap
  platform::RaycastHit hit;       ///< the result of the last handled tap's ray cast
  platform::Vec3 touchPos{0.0f};  ///< the world point of the last handled tap at depth 0
  int layerMask = 0;              ///< the single bit of the "Characters" layer

  /// Reads the "Characters" layer's bit; an unknown layer is a configuration error.
  void Start() override;
  /// The tap test of the frame.
  void Update() override;
};

}  // namespace catbox
