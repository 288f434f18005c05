#pragma once
// A complete ad configuration made in code, independent of the settings asset: a test set-up and
// a per-platform backup set-up. Its keys, store identifier and backup ad units are deployment
// settings looked up through Keys under the names below, never built in. No operation of the
// layer uses it.
#include <cstdint>
#include <string>

#include "platform/application.h"

namespace Orvane {

struct AccessData {
  static constexpr const char* TEST_AUDIO_AD_KEY = "ZELKIT_TEST_AUDIO_AD_KEY";
  static constexpr const char* TEST_STORE_ID = "ZELKIT_TEST_STORE_ID";
  static constexpr const char* TEST_IN_GAME_AD_KEY = "ZELKIT_TEST_IN_GAME_AD_KEY";
  static constexpr const char* AOS_IS_BACKUP_AD_UNIT_ID = "ZELKIT_AOS_IS_BACKUP_AD_UNIT_ID";
  static constexpr const char* AOS_RV_BACKUP_AD_UNIT_ID = "ZELKIT_AOS_RV_BACKUP_AD_UNIT_ID";
  static constexpr const char* AOS_BN_BACKUP_AD_UNIT_ID = "ZELKIT_AOS_BN_BACKUP_AD_UNIT_ID";
  static constexpr const char* IOS_IS_BACKUP_AD_UNIT_ID = "ZELKIT_IOS_IS_BACKUP_AD_UNIT_ID";
  static constexpr const char* IOS_RV_BACKUP_AD_UNIT_ID = "ZELKIT_IOS_RV_BACKUP_AD_UNIT_ID";
  static constexpr const char* IOS_BN_BACKUP_AD_UNIT_ID = "ZELKIT_IOS_BN_BACKUP_AD_UNIT_ID";

  std::string BundleId;
  std::int32_t Platform = 0;              ///< 1 Android, 2 iOS
  std::int32_t InterstitialInterval = 0;  ///< seconds
  std::string InterstitialAdUnitId;
  std::string BannerAdUnitId;
  std::string RewardedAdUnitId;
  std::string AudioAdKey;
  std::string StoreId;
  bool InGameAdSandboxMode = false;
  std::string InGameAdKey;
  std::string Extra;

  /// The test set-up: placeholder ad units, the test keys and store identifier, Android.
  static AccessData TestSetup();
  /// The backup set-up of a runtime platform: its backup ad units; TestSetup for a platform that
  /// is neither Android nor iPhone.
  static AccessData BackupSetup(platform::RuntimePlatform runtimePlatform);
};

}  // namespace Orvane
