#pragma once
// Swings an object about its vertical axis between -60 and +60 degrees, a full swing every 2π
// seconds, starting at 0 degrees when the scene loads.
#include "platform/object.h"

namespace Orvane {

class Rotate : public platform::Component {
 public:
  CATBOX_COMPONENT(Rotate)

  /// Sets the world rotation for the time since the scene loaded.
  void Update() override;
};

}  // namespace Orvane
