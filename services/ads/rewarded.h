#pragma once
// The rewarded wrapper: keeps one rewarded ad loaded, shows it at once on request, hands the
// reward to the callback the game gave with the request and reloads with the back-off after
// failed loads. The callback runs on the SDK's reward event only, at most once per request; a
// display failure or an early close gives none.
//
// A request waits until a show starts; the show then takes it, so the reward of the ad on the
// screen is always the one that ad was requested for, whatever is requested while it shows. A
// waiting request that a newer one replaces is dropped with one log line, and so is the request
// of a show that never answered when the next show starts.
//
// Loads and retries touch no wrapper state, so a retry already waiting when the wrapper is
// disposed still sends its load.
#include <functional>
#include <string>

#include "platform/ad_mediation.h"
#include "platform/event.h"
#include "platform/routine.h"
#include "services/ads/fullscreen_ad_type.h"

namespace Orvane {

class Rewarded final : public FullscreenAdType {
 public:
  /// Raised just before a show; one handler list for every instance.
  static platform::AtomicEvent<> OnBeforeShow;
  /// Raised when a shown ad closes or fails to display; one handler list for every instance.
  static platform::AtomicEvent<> OnAfterShow;

  /// Subscribes to the SDK and starts the first load (with a bid when header bidding is set).
  Rewarded();

  /// Stores the callback for the next show's reward, replacing (with a log line) one waiting.
  void SetReward(std::function<void()> reward);
  /// Whether the SDK holds a loaded rewarded ad.
  bool IsReady() override;
  /// Shows the loaded ad at once; false (and a load) when none is loaded.
  bool Show() override;
  /// Unsubscribes from the SDK (logged); a stored callback stays.
  void Dispose() override;
  /// Unsubscribes every SDK handler without a log line.
  void Detach();

  /// Whether a reward callback waits for its reward (for a show to start, or on the screen).
  bool hasPendingReward() const { return _onRewarded || _shownReward; }

 private:
  void OnAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnAdLoadFailedEvent(const std::string& adUnitId, const platform::ErrorInfo& errorInfo);
  void OnAdDisplayFailedEvent(const std::string& adUnitId, const platform::ErrorInfo& errorInfo,
                              const platform::AdInfo& adInfo);
  void OnAdDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnAdHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnAdReceivedRewardEvent(const std::string& adUnitId, const platform::Reward& reward,
                               const platform::AdInfo& adInfo);

  static void LoadRewardedAd();
  static void LoadHBRewarded();
  static platform::Routine TryLoadingAfterDelay(float delay);
  static std::string _adUnitID();

  std::function<void()> _onRewarded;   // the request waiting for a show
  std::function<void()> _shownReward;  // the request of the ad shown last, until its reward
  bool _shownClosed = false;           // that ad has closed (a reward may still follow it)
};

}  // namespace Orvane
