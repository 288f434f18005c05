#include "services/ads/banner.h"

#include "platform/ad_mediation.h"
#include "services/ads/ads_manager.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {

std::string Banner::_adUnitID() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? settings->bannerAdUnitId() : std::string();
}

Banner::Banner() {
  ZelkitLogger::Info("Createing Banner Ad");
  CreateMediationBannerAd();
}

void Banner::CreateMediationBannerAd() {
  if (!AdsManager::IsAdTypeActive(AdType::Banner)) return;
  const AdSettings* settings = ZelkitSettings::AdSettings();
  if (!settings) return;
  platform::Mediation().CreateBanner(settings->bannerAdUnitId(), settings->bannerPosition);
  if (settings->showBannerOnLoad) Show();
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

void Banner::Dispose() {
  ZelkitLogger::Info("Disposing Banner Ad");
  Hide();
  platform::Mediation().DestroyBanner(_adUnitID());
}

}  // namespace Orvane
