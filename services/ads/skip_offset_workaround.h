#pragma once
// A start-up routine of the services layer: once per process, before the first scene, it tells
// the Android library of the bidding network used through the mediation SDK to offer the skip
// button of its HTML and video interstitials after a fixed number of seconds. A failure (an app
// built without that library, or not running on Android at all) leaves one line on the engine's
// log and start-up goes on.
namespace Orvane {

class SkipOffsetWorkaround {
 public:
  SkipOffsetWorkaround() = delete;

  /// Seconds after which the network's interstitials may be skipped.
  static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;

  /// Sets both skip offsets through the Android bridge; registered to run after code load.
  static void SetOffset();
};

}  // namespace Orvane
