#pragma once
// The in-game ad wrapper, as the ads manager sees it. This form has no in-game ad SDK behind it
// yet, so constructing it starts nothing; starting the SDK with the privacy values and the main
// camera, and ending it, come with the in-game ad SDK kind.
#include "platform/camera.h"

namespace Orvane {

class InGameAd {
 public:
  /// Starts the in-game ad SDK with the given main camera.
  explicit InGameAd(platform::Camera*) {}
};

}  // namespace Orvane
