#pragma once
// The interstitial wrapper: keeps one interstitial loaded, shows it one second after a request
// once the minimum interval since the last close has passed, raises the type-wide events before
// and after a show and reloads with the back-off after failed loads. The interval runs on the
// real-time clock, so the game's time scale does not stretch it.
//
// Loads, retries and the delayed show touch no wrapper state, so a retry or a show already
// waiting when the wrapper is disposed still runs (and loads nothing once the type is disabled).
#include <string>

#include "platform/ad_mediation.h"
#include "platform/event.h"
#include "platform/routine.h"
#include "services/ads/fullscreen_ad_type.h"

namespace Orvane {

class Interstitial final : public FullscreenAdType {
 public:
  /// Raised when a show is scheduled; one handler list for every instance.
  static platform::AtomicEvent<> OnBeforeShow;
  /// Raised when a shown ad closes or fails to display; one handler list for every instance.
  static platform::AtomicEvent<> OnAfterShow;

  /// Subscribes to the SDK and starts the first load (with a bid when header bidding is set).
  Interstitial();

  /// Whether the SDK holds a loaded interstitial.
  bool IsReady() override;
  /// Schedules a show one second ahead; false when nothing is loaded or it is too early.
  bool Show() override;
  /// Unsubscribes from the SDK (logged).
  void Dispose() override;
  /// Unsubscribes every SDK handler without a log line.
  void Detach();

  /// Seconds until the interval since the last close has passed; negative once it has.
  float GetTimeUntilNextInterstitial() const;
  /// The real-time clock reading of the last close (0 before any).
  float lastInterstitialTimestamp() const { return _lastInterstitialTimestamp; }

 private:
  void OnAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnAdLoadFailedEvent(const std::string& adUnitId, const platform::ErrorInfo& errorInfo);
  void OnAdDisplayFailedEvent(const std::string& adUnitId, const platform::ErrorInfo& errorInfo,
                              const platform::AdInfo& adInfo);
  void OnAdHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void ResetTimer(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void ResetTimerForRewarded(const std::string& adUnitId, const platform::Reward& reward,
                             const platform::AdInfo& adInfo);

  static void LoadInterstitialAd();
  static void LoadHBInterstitial();
  static platform::Routine TryLoadingAfterDelay(float delay);
  static platform::Routine ShowDelayedInterstitial();
  static std::string _adUnitID();
  static float _interval();

  float _lastInterstitialTimestamp = 0.0f;
};

}  // namespace Orvane
