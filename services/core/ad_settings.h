#pragma once
// The ad configuration carried by the settings asset: every ad identifier and ad tuning value.
// The identifiers are deployment settings authored in the asset; this build is an Android build,
// so the read-only properties answer from the AOS_ fields (the iOS_ fields are carried along for
// an iOS build of the same asset).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ad_mediation.h"
#include "services/ads/ad_initialization_order.h"
#include "services/ads/ad_type.h"
#include "services/core/play_on_position.h"

namespace Orvane {

struct AdSettings {
  /// Carried for the backup ad units; nothing in the layer reads it.
  static constexpr std::int32_t BACKUP_RETENTION_THRESHOLD = 2;

  bool initializeOnLoad = true;  ///< start every ad type as soon as the mediation SDK is ready
  bool showBannerOnLoad = true;
  AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
  float adInitializationDelay = 2.0f;  ///< seconds between two wrapper creations
  float interstitialInterval = 30.0f;  ///< minimum seconds between two interstitials
  bool resetTimerOnRewarded = true;
  platform::BannerPosition bannerPosition = platform::BannerPosition::BottomCenter;

  std::string AOS_IS_AdUnitID;
  std::string AOS_RV_AdUnitID;
  std::string AOS_BN_AdUnitID;
  std::string AOS_IS_Backup_AdUnitID;
  std::string AOS_RV_Backup_AdUnitID;
  std::string AOS_BN_Backup_AdUnitID;
  std::string AOS_HB_AppID;
  std::string AOS_HB_IS_SlotID;
  std::string AOS_HB_RV_SlotID;
  std::string AOS_HB_BN_SlotID;
  std::string AOS_PlayOnApiKey;
  std::string AOS_InGameAdApiKey;

  std::string iOS_IS_AdUnitID;
  std::string iOS_RV_AdUnitID;
  std::string iOS_BN_AdUnitID;
  std::string iOS_IS_Backup_AdUnitID;
  std::string iOS_RV_Backup_AdUnitID;
  std::string iOS_BN_Backup_AdUnitID;
  std::string iOS_HB_AppID;
  std::string iOS_HB_IS_SlotID;
  std::string iOS_HB_RV_SlotID;
  std::string iOS_HB_BN_SlotID;
  std::string iOS_PlayOnApiKey;
  std::string iOS_storeID;
  std::string iOS_InGameAdApiKey;

  bool showPlayOnAfterInterstitial = true;
  std::int32_t playOnInterstitialCount = 2;
  PlayOnPosition playOnPosition;
  bool initializeInGameAdOnStart = true;

  const std::string& interstitialAdUnitId() const {
    return AOS_IS_AdUnitID;
  }                                                                         ///< interstitial unit
  const std::string& rewardedAdUnitId() const { return AOS_RV_AdUnitID; }   ///< rewarded unit
  const std::string& bannerAdUnitId() const { return AOS_BN_AdUnitID; }     ///< banner unit
  const std::string& playOnAPIKey() const { return AOS_PlayOnApiKey; }      ///< audio-ad key
  const std::string& inGameAdApiKey() const { return AOS_InGameAdApiKey; }  ///< in-game ad key
  const std::string& hbAppId() const { return AOS_HB_AppID; }               ///< bidding app id
  const std::string& hbInterstitialSlotId() const { return AOS_HB_IS_SlotID; }  ///< bidding slot
  const std::string& hbRewardedSlotId() const { return AOS_HB_RV_SlotID; }      ///< bidding slot
  const std::string& hbBannerSlotId() const { return AOS_HB_BN_SlotID; }        ///< bidding slot
  bool hasInterstitial() const { return !interstitialAdUnitId().empty(); }      ///< unit configured
  bool hasRewarded() const { return !rewardedAdUnitId().empty(); }              ///< unit configured
  bool hasBanner() const { return !bannerAdUnitId().empty(); }                  ///< unit configured

  /// True when a header-bidding app id is configured.
  bool HasHBKey() const;
  /// True when header bidding is configured for one ad type: the app id and that type's slot.
  /// Any value but Banner, Interstitial or Rewarded (All included) gives false.
  bool HasHBKey(AdType adType) const;

  /// Reads the record from the settings asset's "adSettings" object. A member of the wrong type or
  /// an unknown enumerator keeps the code default and is reported on the engine's error log.
  static AdSettings FromJson(const nlohmann::json& j);
};

}  // namespace Orvane
