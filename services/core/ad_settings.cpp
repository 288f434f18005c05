/*
 * Builds the ad settings from a JSON object and answers whether header bidding is configured.
 * FromJson starts from the member defaults and reads key by key; values that need more than a
 * plain read go through the local readers. Those return early when their key is not found, assign
 * only after a value has passed its check, and report an unusable one through Reject. The HasHBKey
 * pair works on the id accessors and needs no JSON.
 */
#include "services/core/ad_settings.h"

#include <array>
#include <string_view>

#include "services/core/json_fields.h"

namespace Orvane {
namespace {

// Names match exactly, including case, so "bottomcenter" is refused. The size is written out:
// raising it without adding a row would leave an entry whose empty name matches an empty string.
constexpr std::array<std::pair<std::string_view, platform::BannerPosition>, 9> kBannerPositions{{
    {"TopLeft", platform::BannerPosition::TopLeft},
    {"TopCenter", platform::BannerPosition::TopCenter},
    {"TopRight", platform::BannerPosition::TopRight},
    {"Centered", platform::BannerPosition::Centered},
    {"CenterLeft", platform::BannerPosition::CenterLeft},
    {"CenterRight", platform::BannerPosition::CenterRight},
    {"BottomLeft", platform::BannerPosition::BottomLeft},
    {"BottomCenter", platform::BannerPosition::BottomCenter},
    {"BottomRight", platform::BannerPosition::BottomRight},
}};

void ReadOrder(JsonFields& fields, AdInitializationOrder& order) {
  const nlohmann::json* v = fields.Find("adInitializationOrder");
  if (!v) return;
  // Takes a name or a packed number from 0 to 65535. The limit matters because the value is read
  // into sixteen bits, where 65536 would turn into 0; a negative number is not unsigned to the
  // JSON library and is refused as well.
  if (v->is_string()) {
    if (auto parsed = ParseAdInitializationOrder(v->get<std::string>())) {
      order = *parsed;
      return;
    }
  } else if (v->is_number_unsigned() && v->get<std::uint64_t>() <= 0xFFFF) {
    // Kept as authored: the ads manager itself rejects a packed value it cannot decode.
    order = static_cast<AdInitializationOrder>(v->get<std::uint16_t>());
    return;
  }
  // Reached by an unknown name, a wrong type or a number out of range; the order still holds the
  // value it came in with.
  fields.Reject("adInitializationOrder", "an order name such as \"Banner_Inter_Reward\"");
}

void ReadBannerPosition(JsonFields& fields, platform::BannerPosition& position) {
  const nlohmann::json* v = fields.Find("bannerPosition");
  if (!v) return;
  if (v->is_string()) {
    for (const auto& [name, value] : kBannerPositions) {
      if (name == v->get<std::string>()) {
        position = value;
        return;
      }
    }
  }
  // Unlike the order, a position has no numeric form, so a number ends here just as an unknown
  // name does.
  fields.Reject("bannerPosition", "a banner position name such as \"BottomCenter\"");
}

void ReadPlayOnPosition(JsonFields& fields, PlayOnPosition& position) {
  const nlohmann::json* v = fields.Find("playOnPosition");
  if (!v) return;
  if (!v->is_object()) {
    fields.Reject("playOnPosition", "an object");
    return;
  }
  // The nested object gets its own reader, so the keys below are looked up inside it and not among
  // the outer settings.
  JsonFields inner(*v, "ZelkitSettings.adSettings.playOnPosition");
  inner.Read("useScreenPositioning", position.useScreenPositioning);
  inner.Read("playOnLogoAnchor", position.playOnLogoAnchor);
  inner.Read("playOnLogoSize", position.playOnLogoSize);
  if (const nlohmann::json* offset = inner.Find("playOnLogoOffset")) {
    // The size is tested before the elements are indexed. [10, -5] gives x 10 and y -5, while
    // [10], [10, 5, 0] and [1.5, 2] are refused whole, so the offset is never half set.
    if (offset->is_array() && offset->size() == 2 && (*offset)[0].is_number_integer() &&
        (*offset)[1].is_number_integer())
      position.playOnLogoOffset = {(*offset)[0].get<std::int32_t>(),
                                   (*offset)[1].get<std::int32_t>()};
    else
      inner.Reject("playOnLogoOffset", "a pair of integers [x, y]");
  }
}

}  // namespace

// The app id is the master switch: without it no ad type counts as configured, whatever slot ids
// are filled in.
bool AdSettings::HasHBKey() const { return !hbAppId().empty(); }

// Needs the app id and the type's own slot id. With an app id and just a rewarded slot, Rewarded
// gives true while Banner and Interstitial give false and load without a bid.
bool AdSettings::HasHBKey(AdType adType) const {
  if (!HasHBKey()) return false;
  switch (adType) {
    case AdType::Banner:
      return !hbBannerSlotId().empty();
    case AdType::Interstitial:
      return !hbInterstitialSlotId().empty();
    case AdType::Rewarded:
      return !hbRewardedSlotId().empty();
    // A type with no slot id of its own counts as not configured.
    default:
      return false;
  }
}

// The keys repeat the member names by hand. Renaming one side alone either breaks existing
// settings data or leaves a member that is never filled, so a new setting needs its own line here.
AdSettings AdSettings::FromJson(const nlohmann::json& j) {
  AdSettings s;
  JsonFields f(j, "ZelkitSettings.adSettings");
  f.Read("initializeOnLoad", s.initializeOnLoad);
  f.Read("showBannerOnLoad", s.showBannerOnLoad);
  // Goes through its own reader because the order may be written as a name or as a packed number.
  ReadOrder(f, s.adInitializationOrder);
  f.Read("adInitializationDelay", s.adInitializationDelay);
  f.Read("interstitialInterval", s.interstitialInterval);
  f.Read("resetTimerOnRewarded", s.resetTimerOnRewarded);
  ReadBannerPosition(f, s.bannerPosition);
  // The ids of both platforms are read whatever the current one is, so one settings object can
  // serve both builds.
  f.Read("AOS_IS_AdUnitID", s.AOS_IS_AdUnitID);
  f.Read("AOS_RV_AdUnitID", s.AOS_RV_AdUnitID);
  f.Read("AOS_BN_AdUnitID", s.AOS_BN_AdUnitID);
  f.Read("AOS_IS_Backup_AdUnitID", s.AOS_IS_Backup_AdUnitID);
  f.Read("AOS_RV_Backup_AdUnitID", s.AOS_RV_Backup_AdUnitID);
  f.Read("AOS_BN_Backup_AdUnitID", s.AOS_BN_Backup_AdUnitID);
  f.Read("AOS_HB_AppID", s.AOS_HB_AppID);
  f.Read("AOS_HB_IS_SlotID", s.AOS_HB_IS_SlotID);
  f.Read("AOS_HB_RV_SlotID", s.AOS_HB_RV_SlotID);
  f.Read("AOS_HB_BN_SlotID", s.AOS_HB_BN_SlotID);
  f.Read("AOS_PlayOnApiKey", s.AOS_PlayOnApiKey);
  f.Read("AOS_InGameAdApiKey", s.AOS_InGameAdApiKey);
  f.Read("iOS_IS_AdUnitID", s.iOS_IS_AdUnitID);
  f.Read("iOS_RV_AdUnitID", s.iOS_RV_AdUnitID);
  f.Read("iOS_BN_AdUnitID", s.iOS_BN_AdUnitID);
  f.Read("iOS_IS_Backup_AdUnitID", s.iOS_IS_Backup_AdUnitID);
  f.Read("iOS_RV_Backup_AdUnitID", s.iOS_RV_Backup_AdUnitID);
  f.Read("iOS_BN_Backup_AdUnitID", s.iOS_BN_Backup_AdUnitID);
  f.Read("iOS_HB_AppID", s.iOS_HB_AppID);
  f.Read("iOS_HB_IS_SlotID", s.iOS_HB_IS_SlotID);
  f.Read("iOS_HB_RV_SlotID", s.iOS_HB_RV_SlotID);
  f.Read("iOS_HB_BN_SlotID", s.iOS_HB_BN_SlotID);
  f.Read("iOS_PlayOnApiKey", s.iOS_PlayOnApiKey);
  f.Read("iOS_storeID", s.iOS_storeID);
  f.Read("iOS_InGameAdApiKey", s.iOS_InGameAdApiKey);
  f.Read("showPlayOnAfterInterstitial", s.showPlayOnAfterInterstitial);
  f.Read("playOnInterstitialCount", s.playOnInterstitialCount);
  // The nested object changes the defaults already in s in place, so inner keys that are left out
  // do not clear the others.
  ReadPlayOnPosition(f, s.playOnPosition);
  f.Read("initializeInGameAdOnStart", s.initializeInGameAdOnStart);
  return s;
}

}  // namespace Orvane
