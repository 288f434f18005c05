/*
 * Ties the separate SDK sandboxes together: one table of their profile sections, one loader for
 * the profile, and one call each to install and to reset them all. The loader reads, parses and
 * checks the file before publishing it through SandboxProfile. A new sandbox needs its line in
 * both the install and the reset list, and a table entry if it reads a profile section.
 */
#include "platform/sandbox/sandbox_sdks.h"

#include <utility>

#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/resource_error.h"
#include "platform/sandbox/ad_network_settings_sandbox.h"
#include "platform/sandbox/analytics_sandbox.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/sandbox/attribution_sandbox.h"
#include "platform/sandbox/audio_ads_sandbox.h"
#include "platform/sandbox/bid_network_library_sandbox.h"
#include "platform/sandbox/consent_form_sandbox.h"
#include "platform/sandbox/header_bidding_sandbox.h"
#include "platform/sandbox/in_game_ads_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/review_sandbox.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/sandbox/social_sandbox.h"

namespace sandbox {

std::span<const ProfileSection> ProfileSections() {
  // Static because the returned span only points at the array, which must outlive the call.
  static constexpr ProfileSection kSections[] = {
      {"consent", kConsentProfile},     {"android", kAndroidProfile},
      {"adnetwork", kAdNetworkProfile}, {"social", kSocialProfile},
      {"analytics", kAnalyticsProfile}, {"mediation", kMediationProfile},
      {"bidding", kBiddingProfile},     {"bidnetwork", kBidNetworkProfile},
      {"audioads", kAudioAdsProfile},   {"ingameads", kInGameAdsProfile},
      {"review", kReviewProfile},       {"timing", kTimingProfile},
  };
  return kSections;
}

void LoadSandboxProfile(const std::string& path) {
  const platform::FileText file =
      platform::Files::ReadRegularFile(path, platform::Files::kAuthoredLimit);
  if (!file)
    platform::RefuseUnread(file, "sdk profile \"" + path + "\" cannot be read: " + file.reason);
  // The false turns parse exceptions off: bad JSON comes back as a discarded value, which the next
  // test turns into a ConfigError naming the path.
  nlohmann::json profile = nlohmann::json::parse(file.text, nullptr, false);
  if (profile.is_discarded())
    throw platform::ConfigError("sdk profile \"" + path + "\" is not JSON");
  // Checked before Set, so a refused profile never replaces the one already in place.
  CheckProfile(profile, ProfileSections(), path);
  SandboxProfile::Set(std::move(profile));
}

// Load the profile before this call, or reset afterwards: the mediation sandbox takes the
// profile's scripted faults when it is reset.
void InstallSandboxSdks() {
  InstallAndroidBridgeSandbox();
  InstallAdNetworkSettingsSandbox();
  InstallConsentFormSandbox();
  InstallSocialSandbox();
  InstallAttributionSandbox();
  InstallAnalyticsSandbox();
  InstallMediationSandbox();
  InstallHeaderBiddingSandbox();
  InstallBidNetworkLibrarySandbox();
  InstallAudioAdsSandbox();
  InstallInGameAdsSandbox();
  InstallReviewSandbox();
}

void ResetSandboxSdks() {
  // The analytics worker is joined first: its continuation may still reach the other SDKs.
  ResetAnalyticsSandbox();
  ResetAndroidBridgeSandbox();
  ResetAdNetworkSettingsSandbox();
  ResetConsentFormSandbox();
  ResetSocialSandbox();
  ResetAttributionSandbox();
  ResetMediationSandbox();
  ResetHeaderBiddingSandbox();
  ResetBidNetworkLibrarySandbox();  // after the bridge, whose reset drops its registrations
  ResetAudioAdsSandbox();
  ResetInGameAdsSandbox();
  ResetReviewSandbox();
}

}  // namespace sandbox
