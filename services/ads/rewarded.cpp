/*
 * Keeps a rewarded ad loaded and pays the player's request when the SDK reports the reward. A
 * request moves through two slots: SetReward puts it in _onRewarded, Show moves it to
 * _shownReward, and the reward event takes it from there and calls it. The constructor subscribes
 * and starts the first load, while a close, a display failure or a Show with nothing loaded asks
 * for another. Failed loads are retried after a growing delay. SetReward has to come before the
 * Show that should carry its callback.
 */
#include "services/ads/rewarded.h"

#include <utility>

#include "platform/header_bidding.h"
#include "services/ads/ad_error_text.h"
#include "services/ads/ads_manager.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

using platform::AdInfo;
using platform::ErrorInfo;
using platform::Reward;

}  // namespace

platform::AtomicEvent<> Rewarded::OnBeforeShow;
platform::AtomicEvent<> Rewarded::OnAfterShow;

std::string Rewarded::_adUnitID() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? settings->rewardedAdUnitId() : std::string();
}

Rewarded::Rewarded() {
  ZelkitLogger::Info("Createing Rewarded Ad");
  platform::AdMediation& sdk = platform::Mediation();
  // Handlers are added before the first load starts, so its result cannot be missed.
  sdk.OnRewardedAdLoadedEvent.Add(
      platform::Delegate<std::string, AdInfo>::Bind<&Rewarded::OnAdLoadedEvent>(this));
  sdk.OnRewardedAdLoadFailedEvent.Add(
      platform::Delegate<std::string, ErrorInfo>::Bind<&Rewarded::OnAdLoadFailedEvent>(this));
  sdk.OnRewardedAdFailedToDisplayEvent.Add(
      platform::Delegate<std::string, ErrorInfo, AdInfo>::Bind<&Rewarded::OnAdDisplayFailedEvent>(
          this));
  sdk.OnRewardedAdDisplayedEvent.Add(
      platform::Delegate<std::string, AdInfo>::Bind<&Rewarded::OnAdDisplayedEvent>(this));
  sdk.OnRewardedAdHiddenEvent.Add(
      platform::Delegate<std::string, AdInfo>::Bind<&Rewarded::OnAdHiddenEvent>(this));
  sdk.OnRewardedAdReceivedRewardEvent.Add(
      platform::Delegate<std::string, Reward, AdInfo>::Bind<&Rewarded::OnAdReceivedRewardEvent>(
          this));

  const AdSettings* settings = ZelkitSettings::AdSettings();
  if (settings && settings->HasHBKey(AdType::Rewarded))
    LoadHBRewarded();
  else
    LoadRewardedAd();
}

// Holds one request, not a queue: a second call before Show discards the first callback. The
// request survives a Show that returns false and goes with the next one that succeeds.
void Rewarded::SetReward(std::function<void()> reward) {
  if (_onRewarded) ZelkitLogger::Info("A waiting rewarded request was replaced by a new one");
  _onRewarded = std::move(reward);
}

bool Rewarded::IsReady() { return platform::Mediation().IsRewardedAdReady(_adUnitID()); }

// Static and guarded by the readiness check, so overlapping triggers, such as a retry and a close,
// do not load again over an ad that is already there.
void Rewarded::LoadRewardedAd() {
  const std::string adUnitId = _adUnitID();
  if (!platform::Mediation().IsRewardedAdReady(adUnitId))
    platform::Mediation().LoadRewardedAd(adUnitId);
}

// The first load starts only from one of the two callbacks. Later reloads call LoadRewardedAd
// directly and request no new bid.
void Rewarded::LoadHBRewarded() {
  ZelkitLogger::Info("Requesting header bidding for Rewarded Ad");
  const AdSettings* settings = ZelkitSettings::AdSettings();
  platform::BidRequest request =
      platform::BidRequest::Video(320, 480, settings ? settings->hbRewardedSlotId() : "");
  // The payload is set before loading, so that the load can use it. The callback captures nothing
  // and calls only static methods, so it needs no live wrapper when the bid answers.
  request.onSuccess = [](const platform::BidResponse& response) {
    platform::Mediation().SetRewardedAdLocalExtraParameter(
        _adUnitID(), platform::AdMediation::kHeaderBiddingResponseKey, response.payload);
    LoadRewardedAd();
  };
  // A failed bid still leads to a load; without it no ad would be requested on this path.
  request.onFailure = [](const platform::BidError& error) {
    platform::Mediation().SetRewardedAdLocalExtraParameter(
        _adUnitID(), platform::AdMediation::kHeaderBiddingErrorKey, error.payload);
    LoadRewardedAd();
  };
  request.Send();
}

bool Rewarded::Show() {
  if (!IsReady()) {
    ZelkitLogger::Info("Rewarded ad is not loaded yet");
    LoadRewardedAd();
    return false;
  }
  // The show takes the waiting request: a request made while this ad is up waits for the next.
  if (_shownReward && !_shownClosed)
    ZelkitLogger::Info("The rewarded ad shown before never answered; its request is dropped");
  _shownReward = std::move(_onRewarded);
  // A moved-from std::function has an unspecified state, so the slot is emptied explicitly;
  // otherwise the same request might seem to be waiting still.
  _onRewarded = nullptr;
  _shownClosed = false;
  OnBeforeShow.Raise();
  ZelkitLogger::Info("Show Rewarded");
  platform::Mediation().ShowRewardedAd(_adUnitID(), "", "");
  return true;
}

// The delay is copied into the coroutine and no wrapper member is used, so a waiting retry can
// resume after its wrapper is gone.
platform::Routine Rewarded::TryLoadingAfterDelay(float delay) {
  co_await platform::WaitRealtime{delay};
  LoadRewardedAd();
}

// After two failed loads the counter is 2; setting it to 0 makes the next failure wait 25 seconds
// instead of 75.
void Rewarded::OnAdLoadedEvent(const std::string&, const AdInfo&) { _retryAttempt = 0; }

void Rewarded::OnAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
  const float delay = NextRetryDelay();
  ZelkitLogger::Info("Rewarded ad failed to load with error code: " + AdErrorText(errorInfo) +
                     ". Retrying in " + std::to_string(static_cast<int>(delay)) + " seconds");
  AdsManager::StartRoutine(TryLoadingAfterDelay(delay));
}

void Rewarded::OnAdDisplayFailedEvent(const std::string&, const ErrorInfo& errorInfo,
                                      const AdInfo&) {
  ZelkitLogger::Info("Rewarded ad failed to display with error code: " + AdErrorText(errorInfo));
  // No reward comes for an ad that never displayed: its request waits again, unless a newer
  // request took its place meanwhile.
  if (_shownReward && !_onRewarded)
    _onRewarded = std::move(_shownReward);
  else if (_shownReward)
    ZelkitLogger::Info("A waiting rewarded request was replaced by a new one");
  // Empties the slot in both cases, so a late reward event pays nothing and the next Show does not
  // report an unanswered request.
  _shownReward = nullptr;
  // Raised after the request has moved back, so a handler that calls Show from here finds it
  // waiting.
  OnAfterShow.Raise();
  LoadRewardedAd();
}

void Rewarded::OnAdDisplayedEvent(const std::string&, const AdInfo&) {}

void Rewarded::OnAdHiddenEvent(const std::string&, const AdInfo&) {
  // The request stays in _shownReward, so a reward reported after the close is still paid. The
  // flag only tells the next Show that the ad was answered, which keeps its log line quiet.
  _shownClosed = true;
  OnAfterShow.Raise();
  LoadRewardedAd();
}

void Rewarded::OnAdReceivedRewardEvent(const std::string&, const Reward&, const AdInfo&) {
  // Taken out before the call: the callback may store a new one (a new request) or dispose this
  // wrapper, and neither may be undone afterwards.
  std::function<void()> reward = std::move(_shownReward);
  _shownReward = nullptr;
  // Empty when the show had no request or the reward was already paid, so a repeated event calls
  // nothing.
  if (reward) reward();
}

void Rewarded::Dispose() {
  ZelkitLogger::Info("Disposing Rewarded Ad");
  Detach();
}

// Each Remove rebuilds the delegate from the same method and object as the constructor's Add; a
// handler added there needs its counterpart here, or the SDK would keep calling into a destroyed
// wrapper.
void Rewarded::Detach() {
  platform::AdMediation& sdk = platform::Mediation();
  sdk.OnRewardedAdLoadedEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Rewarded::OnAdLoadedEvent>(this));
  sdk.OnRewardedAdLoadFailedEvent.Remove(
      platform::Delegate<std::string, ErrorInfo>::Bind<&Rewarded::OnAdLoadFailedEvent>(this));
  sdk.OnRewardedAdFailedToDisplayEvent.Remove(
      platform::Delegate<std::string, ErrorInfo, AdInfo>::Bind<&Rewarded::OnAdDisplayFailedEvent>(
          this));
  sdk.OnRewardedAdDisplayedEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Rewarded::OnAdDisplayedEvent>(this));
  sdk.OnRewardedAdHiddenEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Rewarded::OnAdHiddenEvent>(this));
  sdk.OnRewardedAdReceivedRewardEvent.Remove(
      platform::Delegate<std::string, Reward, AdInfo>::Bind<&Rewarded::OnAdReceivedRewardEvent>(
          this));
}

}  // namespace Orvane
