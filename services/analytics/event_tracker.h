#pragma once
// Analytics events of the game and the services layer: stage attempts and clears, custom events,
// the app-open event once analytics is available, and one "ad_impression" per paid ad impression.
//
// The analytics start's continuation runs on a worker thread: it publishes the ready flag with an
// atomic store, while every event call reads it on the main thread. Until the start begins the
// flag is set, so events logged before it (the first launch's "Try") go out.
#include <atomic>
#include <map>
#include <string>

#include "platform/ad_mediation.h"
#include "platform/analytics.h"

namespace Orvane {

class EventTracker {
 public:
  /// Sends "Try" with the stage parameter ("Stage 007"), when analytics is ready.
  static void TryStage(int stageNum, const std::string& stageName);
  /// Sends the attribution milestone "Stage_10", "Stage_20" or "Stage_30" for those stages, then
  /// "Clear" with the stage parameter when analytics is ready.
  static void ClearStage(int stageNum, const std::string& stageName);
  /// Sends a free-form event: without parameters when `parameters` is null, else one text
  /// parameter per entry in the map's order.
  static void LogCustomEvent(const std::string& eventName,
                             const std::map<std::string, std::string>* parameters);
  /// The after-first-scene start-up hook: starts analytics.
  static void AfterFirstScene();
  /// Starts the analytics SDK's dependency check; events are dropped until it succeeds.
  static void Initialize();
  /// Runs when the dependencies are available: ready, app-open event, revenue subscriptions.
  static void OnAnalyticsInitialized();
  /// Revenue-paid handler: sends "ad_impression" with the six revenue parameters.
  static void TrackAdRevenue(const std::string& adUnitID, const platform::AdInfo& adInfo);

  /// The stage parameter's value: the name, a space and the number padded to three digits.
  static std::string StageValue(int stageNum, const std::string& stageName);
  /// True while analytics events are sent.
  static bool isInitialized();
  /// True once the SDK's default application handle has been taken.
  static bool hasApp();
  /// Back to a fresh process: ready flag set, no application handle.
  static void ResetProcessState();

 private:
  static std::atomic<const platform::AnalyticsApp*> _app;
  static std::atomic<bool> _isInitialized;
};

}  // namespace Orvane
