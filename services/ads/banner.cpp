/*
 * Creates, shows and destroys the SDK's banner for the configured ad unit. The constructor, a
 * header-bidding answer and a failed load all end in CreateMediationBannerAd, so its check for an
 * active banner type and the show-on-load setting apply to every creation. The ad unit id is read
 * from the settings at each call, and without settings no banner is created.
 */
#include "services/ads/banner.h"

#include "platform/header_bidding.h"
#include "services/ads/ad_error_text.h"
#include "services/ads/ads_manager.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

using LoadFailed = platform::Delegate<std::string, platform::ErrorInfo>;

}  // namespace

std::string Banner::_adUnitID() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? settings->bannerAdUnitId() : std::string();
}

std::string Banner::LoadFailedMessage(const platform::ErrorInfo& errorInfo) {
  return "Banner ad failed to load with error code: " + AdErrorText(errorInfo);
}

Banner::Banner() {
  ZelkitLogger::Info("Createing Banner Ad");
  // Subscribed before the first creation, so a load that fails early already finds its handler.
  _loadFailed = platform::Mediation().OnBannerAdLoadFailedEvent.Subscribe(
      LoadFailed::Bind<&Banner::OnAdLoadFailed>(this));
  const AdSettings* settings = ZelkitSettings::AdSettings();
  if (settings && settings->HasHBKey(AdType::Banner))
    LoadHBBanner();
  else
    CreateMediationBannerAd();
}

// OnAdLoadFailed calls this again after each failure; a cleared banner flag ends that cycle and
// also stops a late bid answer.
void Banner::CreateMediationBannerAd() {
  if (!AdsManager::IsAdTypeActive(AdType::Banner)) return;
  const AdSettings* settings = ZelkitSettings::AdSettings();
  if (!settings) return;
  platform::Mediation().CreateBanner(settings->bannerAdUnitId(), settings->bannerPosition);
  if (settings->showBannerOnLoad) Show();
}

// Precondition: the settings exist, which the constructor has checked before calling.
void Banner::LoadHBBanner() {
  ZelkitLogger::Info("Requesting header bidding for banner");
  const AdSettings* settings = ZelkitSettings::AdSettings();
  platform::BidRequest request = platform::BidRequest::Banner(320, 50, settings->hbBannerSlotId());
  std::weak_ptr<Banner*> self = _self;
  request.onSuccess = [self](const platform::BidResponse& response) {
    auto banner = self.lock();
    if (!banner) return;
    platform::Mediation().SetBannerLocalExtraParameter(
        _adUnitID(), platform::AdMediation::kHeaderBiddingResponseKey, response.payload);
    (*banner)->CreateMediationBannerAd();
  };
  // A failed bid still leads to a banner: the error is stored under its own key and creation goes
  // on as after a success.
  request.onFailure = [self](const platform::BidError& error) {
    auto banner = self.lock();
    if (!banner) return;
    platform::Mediation().SetBannerLocalExtraParameter(
        _adUnitID(), platform::AdMediation::kHeaderBiddingErrorKey, error.payload);
    (*banner)->CreateMediationBannerAd();
  };
  request.Send();
}

bool Banner::Show() {
  ZelkitLogger::Info("Show Banner");
  platform::Mediation().ShowBanner(_adUnitID());
  _isBannerDisplayed = true;
  return true;
}

void Banner::Hide() {
  ZelkitLogger::Info("Hide Banner");
  platform::Mediation().HideBanner(_adUnitID());
  _isBannerDisplayed = false;
}

void Banner::OnAdLoadFailed(const std::string&, const platform::ErrorInfo& errorInfo) {
  ZelkitLogger::Info(LoadFailedMessage(errorInfo));
  CreateMediationBannerAd();
}

// Leaving the failure event comes first, so a failure reported during the teardown cannot create
// the banner again.
void Banner::Dispose() {
  _loadFailed.Unsubscribe();
  ZelkitLogger::Info("Disposing Banner Ad");
  Hide();
  platform::Mediation().DestroyBanner(_adUnitID());
}

}  // namespace Orvane
