#pragma once
// The in-app review prompt: asks the app store's review SDK for a review-flow ticket, then
// launches the flow with it, one flow at a time, and logs what goes wrong by the failing step's
// error code. Each step is polled every 200 ms of the engine's real-time clock by a timed routine
// on the calling (main) thread, so a run stays repeatable; nothing waits on another thread.
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/review.h"
#include "platform/routine.h"

namespace Orvane {

class Review {
 public:
  Review() = delete;

  /// Seconds between two looks at a running step.
  static constexpr double POLL_INTERVAL = 0.2;

  /// Starts a review flow unless one is running (then a warning).
  static void RequestReview();
  /// Whether a review flow is running.
  static bool isWorking() { return _isWorking; }
  /// State for diagnostics: {"isWorking"}.
  static nlohmann::json DebugState();
  /// Back to a fresh process: the running flow stopped, the manager dropped.
  static void ResetProcessState();

 private:
  static platform::Routine ShowReview();
  static platform::ReviewManager& Manager();

  static std::unique_ptr<platform::ReviewManager> _reviewManager;
  static bool _isWorking;
  static platform::RoutineHandle _flow;
};

}  // namespace Orvane
