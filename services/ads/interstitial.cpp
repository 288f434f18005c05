/*
 * Runs the interstitial's cycle: a load, a delayed show on request, and a new load once the ad
 * closes or fails to display. SDK events drive it through handlers bound to the wrapper, which the
 * constructor adds and Detach removes, so the two lists must be kept in step. The ResetTimer
 * handlers write the timestamp that Show and GetTimeUntilNextInterstitial measure the interval
 * from. Loading and showing are static and work from the settings and the SDK alone.
 */
#include "services/ads/interstitial.h"

#include <charconv>

#include "platform/header_bidding.h"
#include "platform/time.h"
#include "services/ads/ad_error_text.h"
#include "services/ads/ads_manager.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

using platform::AdInfo;
using platform::ErrorInfo;
using platform::Reward;

float Clock() { return static_cast<float>(platform::Time::realtimeSinceStartup()); }

// The shortest text that reads back as the same float ("20", "19.983334").
std::string FloatText(float value) {
  // The shortest form of a float fits well within 32 characters. to_chars writes no terminating
  // zero, so the string is built from the range up to end.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

platform::AtomicEvent<> Interstitial::OnBeforeShow;
platform::AtomicEvent<> Interstitial::OnAfterShow;

std::string Interstitial::_adUnitID() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? settings->interstitialAdUnitId() : std::string();
}

// Without settings the interval is the one a default AdSettings carries, so the spacing rule in
// Show still has a value to work with.
float Interstitial::_interval() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? settings->interstitialInterval : AdSettings{}.interstitialInterval;
}

Interstitial::Interstitial() {
  ZelkitLogger::Info("Createing Interstitial Ad");
  platform::AdMediation& sdk = platform::Mediation();
  // All handlers are added before the first load below, so its result cannot arrive unheard.
  sdk.OnInterstitialLoadedEvent.Add(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::OnAdLoadedEvent>(this));
  sdk.OnInterstitialLoadFailedEvent.Add(
      platform::Delegate<std::string, ErrorInfo>::Bind<&Interstitial::OnAdLoadFailedEvent>(this));
  sdk.OnInterstitialAdFailedToDisplayEvent.Add(
      platform::Delegate<std::string, ErrorInfo,
                         AdInfo>::Bind<&Interstitial::OnAdDisplayFailedEvent>(this));
  sdk.OnInterstitialHiddenEvent.Add(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::OnAdHiddenEvent>(this));
  sdk.OnInterstitialHiddenEvent.Add(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::ResetTimer>(this));

  const AdSettings* settings = ZelkitSettings::AdSettings();
  // With this setting, a rewarded ad's close and its reward also restart the interval, so Show
  // refuses an interstitial for a full interval after either.
  if (settings && settings->resetTimerOnRewarded) {
    sdk.OnRewardedAdHiddenEvent.Add(
        platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::ResetTimer>(this));
    sdk.OnRewardedAdReceivedRewardEvent.Add(
        platform::Delegate<std::string, Reward, AdInfo>::Bind<&Interstitial::ResetTimerForRewarded>(
            this));
  }

  if (settings && settings->HasHBKey(AdType::Interstitial))
    LoadHBInterstitial();
  else
    LoadInterstitialAd();
}

bool Interstitial::IsReady() { return platform::Mediation().IsInterstitialReady(_adUnitID()); }

// Every load ends up here: the first one, a bid answer, a retry, a close, a display failure and a
// Show without a loaded ad. The two checks make extra calls harmless, since nothing is requested
// for a disabled type or while an ad is already loaded.
void Interstitial::LoadInterstitialAd() {
  if (!AdsManager::IsAdTypeActive(AdType::Interstitial)) return;
  const std::string adUnitId = _adUnitID();
  if (!platform::Mediation().IsInterstitialReady(adUnitId))
    platform::Mediation().LoadInterstitial(adUnitId);
}

// Only the constructor comes here, so the bid accompanies the first load and later loads go
// straight to LoadInterstitialAd. The callbacks capture nothing and therefore do not need the
// wrapper to exist when the answer arrives; a failed bid loads as well.
void Interstitial::LoadHBInterstitial() {
  ZelkitLogger::Info("Requesting header bidding for Interstitial Ad");
  const AdSettings* settings = ZelkitSettings::AdSettings();
  platform::BidRequest request =
      platform::BidRequest::Video(320, 480, settings ? settings->hbInterstitialSlotId() : "");
  request.onSuccess = [](const platform::BidResponse& response) {
    platform::Mediation().SetInterstitialLocalExtraParameter(
        _adUnitID(), platform::AdMediation::kHeaderBiddingResponseKey, response.payload);
    LoadInterstitialAd();
  };
  request.onFailure = [](const platform::BidError& error) {
    platform::Mediation().SetInterstitialLocalExtraParameter(
        _adUnitID(), platform::AdMediation::kHeaderBiddingErrorKey, error.payload);
    LoadInterstitialAd();
  };
  request.Send();
}

// Readiness is tested before the interval, so a call that comes too early still starts a missing
// load. True means that a show was scheduled, not that an ad appeared.
bool Interstitial::Show() {
  if (!IsReady()) {
    ZelkitLogger::Info("Interstitial ad is not loaded yet");
    LoadInterstitialAd();
    return false;
  }
  // With a last close at 100 and an interval of 30, next is 130: a call at 110 is refused with 20
  // seconds to wait, one at 130 passes. Before any close the timestamp is 0, so the interval
  // counts from the clock's start.
  const float next = _lastInterstitialTimestamp + _interval();
  const float now = Clock();
  if (now >= next) {
    OnBeforeShow.Raise();
    ZelkitLogger::Info("Show Interstitial");
    AdsManager::StartRoutine(ShowDelayedInterstitial());
    return true;
  }
  ZelkitLogger::Info("You are trying to show interstitial ad too frequently.\nPlease wait " +
                     FloatText(next - now) + " seconds before showing another Interstitial");
  return false;
}

platform::Routine Interstitial::ShowDelayedInterstitial() {
  co_await platform::WaitRealtime{1.0};
  platform::Mediation().ShowInterstitial(_adUnitID(), "", "");
}

// The delay is taken by value, so it lives in the coroutine's own frame after the failure handler
// has returned.
platform::Routine Interstitial::TryLoadingAfterDelay(float delay) {
  co_await platform::WaitRealtime{delay};
  LoadInterstitialAd();
}

// Uses the same sum as Show: with a last close at 100 and an interval of 30, it gives 20 at 110
// and -5 at 135.
float Interstitial::GetTimeUntilNextInterstitial() const {
  return _lastInterstitialTimestamp + _interval() - Clock();
}

void Interstitial::OnAdLoadedEvent(const std::string&, const AdInfo&) { _retryAttempt = 0; }

void Interstitial::OnAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
  // Call this once per failure, because it advances the counter. After a successful load has set
  // the counter to 0, the next failure makes it 1 and waits 25 seconds.
  const float delay = NextRetryDelay();
  ZelkitLogger::Info("Interstitial ad failed to load with error code: " + AdErrorText(errorInfo) +
                     ". Retrying in " + std::to_string(static_cast<int>(delay)) + " seconds");
  AdsManager::StartRoutine(TryLoadingAfterDelay(delay));
}

// OnBeforeShow has already been raised for this ad, so OnAfterShow is raised here too and
// subscribers get their closing event. The interval is not restarted, as ResetTimer is not bound
// to display failures.
void Interstitial::OnAdDisplayFailedEvent(const std::string&, const ErrorInfo& errorInfo,
                                          const AdInfo&) {
  ZelkitLogger::Info("Interstitial ad failed to display with error code: " +
                     AdErrorText(errorInfo));
  OnAfterShow.Raise();
  LoadInterstitialAd();
}

void Interstitial::OnAdHiddenEvent(const std::string&, const AdInfo&) {
  OnAfterShow.Raise();
  LoadInterstitialAd();
}

void Interstitial::ResetTimer(const std::string&, const AdInfo&) {
  _lastInterstitialTimestamp = Clock();
}

// Does the same as ResetTimer; it is separate because the reward event passes an additional Reward
// argument.
void Interstitial::ResetTimerForRewarded(const std::string&, const Reward&, const AdInfo&) {
  _lastInterstitialTimestamp = Clock();
}

void Interstitial::Dispose() {
  ZelkitLogger::Info("Disposing Interstitial Ad");
  Detach();
}

// Each Remove rebuilds the method and object pair that the constructor added. The delegates hold a
// plain this pointer, so this has to run before the wrapper is destroyed.
void Interstitial::Detach() {
  platform::AdMediation& sdk = platform::Mediation();
  sdk.OnInterstitialLoadedEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::OnAdLoadedEvent>(this));
  sdk.OnInterstitialLoadFailedEvent.Remove(
      platform::Delegate<std::string, ErrorInfo>::Bind<&Interstitial::OnAdLoadFailedEvent>(this));
  sdk.OnInterstitialAdFailedToDisplayEvent.Remove(
      platform::Delegate<std::string, ErrorInfo,
                         AdInfo>::Bind<&Interstitial::OnAdDisplayFailedEvent>(this));
  sdk.OnInterstitialHiddenEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::OnAdHiddenEvent>(this));
  sdk.OnInterstitialHiddenEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::ResetTimer>(this));
  // The rewarded handlers are removed whatever resetTimerOnRewarded says now, so a setting changed
  // since construction cannot leave them behind.
  sdk.OnRewardedAdHiddenEvent.Remove(
      platform::Delegate<std::string, AdInfo>::Bind<&Interstitial::ResetTimer>(this));
  sdk.OnRewardedAdReceivedRewardEvent.Remove(
      platform::Delegate<std::string, Reward, AdInfo>::Bind<&Interstitial::ResetTimerForRewarded>(
          this));
}

}  // namespace Orvane
