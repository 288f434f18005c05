#pragma once
// The in-game ad wrapper: constructing it starts the in-game ad SDK with the player's privacy
// values of that moment and the given main camera; disposing it ends the SDK. Later consent
// changes are not forwarded.
#include <nlohmann/json.hpp>

#include "platform/camera.h"

namespace Orvane {

class InGameAd {
 public:
  /// Starts the in-game ad SDK (privacy values, mobile mode) and gives it `mainCamera`.
  explicit InGameAd(platform::Camera* mainCamera);
  /// Ends the in-game ad SDK (logged).
  void Dispose();
  /// The wrapper's state for diagnostics: {"sdkInitialized"}.
  nlohmann::json DebugState() const;
};

}  // namespace Orvane
