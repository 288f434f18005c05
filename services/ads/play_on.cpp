/*
 * Runs the audio logo ad in one of two modes, chosen by HasRhythm: shown automatically as
 * interstitials close, or shown by calls to Show. Initialize creates the ad unit, subscribes and
 * then starts the SDK; OnInitialized continues once the SDK reports that it has started, passing
 * on the privacy choices and listening for impressions. The ad unit exists from Initialize until
 * Dispose, and the methods that use it test for it first.
 */
#include "services/ads/play_on.h"

#include "platform/ad_mediation.h"
#include "platform/attribution.h"
#include "services/core/privacy.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

using Finished = platform::Delegate<>;
using Failed = platform::Delegate<int, std::string>;
using Hidden = platform::Delegate<std::string, platform::AdInfo>;
using Impression = platform::Delegate<platform::AudioImpressionData>;

// The fallback is a function static, so the returned reference stays valid after the call when no
// settings exist.
const AdSettings& Settings() {
  static const AdSettings defaults;
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? *settings : defaults;
}

// Both conditions are needed. When they hold, Initialize subscribes to interstitial closes and
// Show refuses manual requests.
bool HasRhythm(const AdSettings& settings) {
  return settings.showPlayOnAfterInterstitial && settings.playOnInterstitialCount > 0;
}

}  // namespace

void PlayOn::ApplicationLifecycleTracker::OnApplicationPause(bool paused) {
  ZelkitLogger::Info(std::string("PlayOn OnApplicationPause(") + (paused ? "True" : "False") + ")");
  platform::AudioAdsSdk().OnApplicationPause(paused);
}

nlohmann::json PlayOn::DebugState() const {
  return {{"sdkInitialized", platform::AudioAdsSdk().IsInitialized()},
          {"shownCount", _shownCount},
          {"adAvailable", isAdAvailable()}};
}

void PlayOn::Initialize() {
  const AdSettings& settings = Settings();
  platform::AudioAds& sdk = platform::AudioAdsSdk();
  _adUnit = sdk.CreateAdUnit(platform::AudioAdUnitType::AudioLogoAd);
  const PlayOnPosition& position = settings.playOnPosition;
  // Without screen positioning the logo gets no place here; LinkLogoToRect supplies it later.
  if (position.useScreenPositioning)
    _adUnit->SetLogo(static_cast<platform::AudioLogoPosition>(position.playOnLogoAnchor),
                     position.playOnLogoOffset.first, position.playOnLogoOffset.second,
                     position.playOnLogoSize);
  _initialized =
      sdk.OnInitializationFinished.Subscribe(Finished::Bind<&PlayOn::OnInitialized>(this));
  // One failure handler for the whole process: a later wrapper does not add a second one.
  sdk.OnInitializationFailed.Remove(Failed::Bind<&PlayOn::OnInitializationFailed>());
  sdk.OnInitializationFailed.Add(Failed::Bind<&PlayOn::OnInitializationFailed>());
  if (HasRhythm(settings))
    _autoShow = platform::Mediation().OnInterstitialHiddenEvent.Subscribe(
        Hidden::Bind<&PlayOn::AutoShowPlayOn>(this));
  // Started last, so the finish and failure handlers are in place before the SDK can report
  // either.
  sdk.Initialize(settings.playOnAPIKey(), settings.iOS_storeID);
}

void PlayOn::OnInitialized() {
  platform::AudioAds& sdk = platform::AudioAdsSdk();
  // Leaving the event first makes this run once per Initialize.
  _initialized.Unsubscribe();
  // The tracker is added only if the dispatcher has none, so a later wrapper does not cause each
  // pause to be forwarded twice.
  if (platform::GameObject* dispatcher = sdk.MainThreadDispatcher())
    if (!dispatcher->GetComponent<ApplicationLifecycleTracker>())
      dispatcher->AddComponent<ApplicationLifecycleTracker>();
  if (Privacy::IS_GDPR_APPLICABLE() == 1)
    sdk.SetGdprConsent(Privacy::HAS_ATT_CONSENT, Privacy::GDPR_STRING());
  sdk.SetDoNotSell(!Privacy::HAS_ATT_CONSENT, Privacy::CCPA_STRING);
  sdk.SetIsChildDirected(false);
  // Dispose does not cancel the start subscription, so the SDK may finish starting after the ad
  // unit is gone.
  if (_adUnit)
    _impression = _adUnit->OnImpression.Subscribe(Impression::Bind<&PlayOn::OnAdImpression>(this));
}

void PlayOn::OnInitializationFailed(int code, std::string message) {
  ZelkitLogger::Error("PlayOn initialization failed with error code " + std::to_string(code) +
                      " and message " + message);
}

// Ready means that the SDK has started, not that an ad is available; Show tests the latter through
// isAdAvailable.
bool PlayOn::IsReady() {
  if (platform::AudioAdsSdk().IsInitialized()) return true;
  ZelkitLogger::Info("PlayOn is not initialized");
  return false;
}

bool PlayOn::Show() {
  const AdSettings& settings = Settings();
  if (HasRhythm(settings)) {
    ZelkitLogger::Warn("PlayOn is set to show after " +
                       std::to_string(settings.playOnInterstitialCount) +
                       ". Do you really want to manually show PlayOn?");
    return false;
  }
  // isAdAvailable is false when there is no ad unit, which is what allows the pointer to be used
  // directly below.
  if (isAdAvailable()) {
    ZelkitLogger::Info("Show PlayOn");
    _adUnit->ShowAd();
    return true;
  }
  ZelkitLogger::Info("PlayOn Ad Unit is not available yet");
  return false;
}

void PlayOn::Hide() {
  ZelkitLogger::Info("Hide PlayON");
  if (_adUnit) _adUnit->CloseAd();
}

void PlayOn::AutoShowPlayOn(const std::string&, const platform::AdInfo&) {
  // n is the count before this close. With a count of 3, n is 0, 1, 2, 3, so the ad is due at the
  // first close, then the fourth and the seventh.
  const std::int32_t n = _shownCount++;
  const std::int32_t count = Settings().playOnInterstitialCount;
  // The rhythm is read now; a count changed to 0 or less since the start shows nothing.
  if (count <= 0 || n % count != 0) return;
  if (isAdAvailable()) {
    _adUnit->ShowAd();
    return;
  }
  ZelkitLogger::Info("PlayOn Ad Unit is not available yet");
  // Takes the close back, so the next one is due again instead of a whole round later. With a
  // count of 3 and n at 3, the counter returns from 4 to 3 and the next close tries again.
  --_shownCount;
}

void PlayOn::LinkLogoToRect(int position, platform::UIRect* rect, platform::GameObject* canvas) {
  // In this mode Initialize has already placed the logo at its screen anchor, so the rect is
  // ignored.
  if (Settings().playOnPosition.useScreenPositioning) {
    ZelkitLogger::Info("Using legacy PlayOn positioning! Do not use PlayOnAnchor");
    return;
  }
  if (_adUnit)
    _adUnit->LinkLogoToRectTransform(static_cast<platform::AudioLogoPosition>(position), rect,
                                     canvas, platform::AudioLogoSizing::Flexible);
}

void PlayOn::OnAdImpression(platform::AudioImpressionData impressionData) {
  platform::AttributionAdRevenue report;
  report.source = AD_PLATFORM;
  report.currency = AD_CURRENCY;
  // Dividing by a floating-point value keeps fractions: a revenue of 5 is reported as 0.005.
  report.revenue = impressionData.revenue / 1000.0;
  report.adRevenuePlacement = impressionData.placementId;
  report.adRevenueUnit = platform::AudioAdUnitTypeName(impressionData.adType);
  platform::Attribution().TrackAdRevenue(report);
}

// The impression token must leave the ad unit's event before the unit is destroyed. A second call
// finds no unit and returns early.
void PlayOn::Dispose() {
  _autoShow.Unsubscribe();
  _impression.Unsubscribe();
  if (!_adUnit) return;
  _adUnit->Dispose();
  _adUnit.reset();
}

}  // namespace Orvane
