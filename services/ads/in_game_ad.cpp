/*
 * Starts and ends the in-game ad SDK. The object keeps no state of its own, so DebugState asks the
 * SDK, and Dispose has to be called explicitly because no destructor ends it.
 */
#include "services/ads/in_game_ad.h"

#include "platform/in_game_ads.h"
#include "services/core/privacy.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {

InGameAd::InGameAd(platform::Camera* mainCamera) {
  ZelkitLogger::Info("Initializing InGameAd SDK");
  platform::InGameAdUserData userData;
  userData.consentString = Privacy::GDPR_STRING();
  userData.gdprApplies = Privacy::IS_GDPR_APPLICABLE();
  userData.usPrivacy = Privacy::CCPA_STRING;
  const AdSettings* settings = ZelkitSettings::AdSettings();
  platform::InGameAds& sdk = platform::InGameAdsSdk();
  // Without settings the key is empty; the flag after the mode is the negated ATT consent, true
  // when consent is absent.
  sdk.Initialize(settings ? settings->inGameAdApiKey() : std::string(),
                 platform::InGameAdMode::Mobile, !Privacy::HAS_ATT_CONSENT, userData, nullptr);
  sdk.SetMainCamera(mainCamera);
}

nlohmann::json InGameAd::DebugState() const {
  return {{"sdkInitialized", platform::InGameAdsSdk().IsInitialized()}};
}

void InGameAd::Dispose() {
  ZelkitLogger::Info("Terminating InGameAd SDK");
  platform::InGameAdsSdk().Terminate();
}

}  // namespace Orvane
