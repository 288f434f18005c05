/*
 * Fills a fresh AccessData from constants, the running application's identifier and values looked
 * up through Keys. BackupSetup chooses the ad units by platform and hands over to TestSetup when
 * it has none for it. Both return by value and share no state.
 */
#include "services/core/access_data.h"

#include "services/core/keys.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {

AccessData AccessData::TestSetup() {
  ZelkitLogger::Info("TestSetup");
  AccessData d;
  d.BundleId = platform::Application::identifier();
  d.Platform = 1;
  d.InterstitialInterval = 30;
  d.InterstitialAdUnitId = "InterstitialAdUnitID";
  d.BannerAdUnitId = "BannerAdUnitID";
  d.RewardedAdUnitId = "RewardedAdUnitID";
  d.AudioAdKey = Keys::Get(TEST_AUDIO_AD_KEY);
  d.StoreId = Keys::Get(TEST_STORE_ID);
  d.InGameAdSandboxMode = true;
  d.InGameAdKey = Keys::Get(TEST_IN_GAME_AD_KEY);
  return d;
}

AccessData AccessData::BackupSetup(platform::RuntimePlatform runtimePlatform) {
  ZelkitLogger::Info(std::string("BackupSetup for QV - ") +
                     platform::Application::PlatformName(runtimePlatform));
  AccessData d;
  // Each branch sets the platform number together with its ad units, so the two cannot disagree.
  if (runtimePlatform == platform::RuntimePlatform::IPhonePlayer) {
    d.InterstitialAdUnitId = Keys::Get(IOS_IS_BACKUP_AD_UNIT_ID);
    d.RewardedAdUnitId = Keys::Get(IOS_RV_BACKUP_AD_UNIT_ID);
    d.BannerAdUnitId = Keys::Get(IOS_BN_BACKUP_AD_UNIT_ID);
    d.Platform = 2;
  } else if (runtimePlatform == platform::RuntimePlatform::Android) {
    d.InterstitialAdUnitId = Keys::Get(AOS_IS_BACKUP_AD_UNIT_ID);
    d.RewardedAdUnitId = Keys::Get(AOS_RV_BACKUP_AD_UNIT_ID);
    d.BannerAdUnitId = Keys::Get(AOS_BN_BACKUP_AD_UNIT_ID);
    d.Platform = 1;
  } else {
    ZelkitLogger::Info("BackupSetup failed");
    // The partly built record is dropped; TestSetup fills in its own bundle id and interval.
    return TestSetup();
  }
  // Common to both platforms. The audio-ad, store and in-game ad fields keep their defaults:
  // empty, with sandbox mode off.
  d.BundleId = platform::Application::identifier();
  d.InterstitialInterval = 30;
  return d;
}

}  // namespace Orvane
