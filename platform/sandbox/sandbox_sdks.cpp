#include "platform/sandbox/sandbox_sdks.h"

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
#include "platform/sandbox/social_sandbox.h"

namespace sandbox {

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
