#pragma once
// The rewarded wrapper: keeps one rewarded ad loaded, shows it at once on request, hands the
// reward to the callback the game gave with the request and reloads with the back-off after
// failed loads. The callback runs on the SDK's reward event only, at most once per request; a
// display failure or an early close gives none.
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

  /// Stores the callback for the next reward, replacing one not yet used.
  void SetReward(std::function<void()> reward);
  /// Whether the SDK holds a loaded rewarded ad.
  bool IsReady() override;
  /// Shows the loaded ad at once; false (and a load) when none is loaded.
  bool Show() override;
  /// Unsubscribes from the SDK (logged); a stored callback stays.
  void Dispose() override;
  /// Unsubscribes every SDK handler without a log line.
  void Detach();

  /// Whether a reward callback waits for its reward.
  bool hasPendingReward() const { return static_cast<bool>(_onRewarded); }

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

  std::function<void()> _onRewarded;
};

}  // namespace Orvane
