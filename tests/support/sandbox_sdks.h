#pragma once
// Every sandbox SDK taken out again after a test that installed them
// (sandbox::InstallSandboxSdks), so no SDK of one test reaches the next one.
#include "platform/ad_mediation.h"
#include "platform/ad_network_settings.h"
#include "platform/analytics.h"
#include "platform/android_bridge.h"
#include "platform/attribution.h"
#include "platform/audio_ads.h"
#include "platform/consent_form.h"
#include "platform/header_bidding.h"
#include "platform/in_game_ads.h"
#include "platform/review.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/social.h"

namespace testing_support {

/// Resets every sandbox SDK and leaves no SDK of any kind installed.
inline void UninstallSdks() {
  sandbox::ResetSandboxSdks();
  platform::InstallConsent(nullptr);
  platform::InstallAndroidBridge(nullptr);
  platform::InstallAdNetworkSettings(nullptr);
  platform::InstallSocial(nullptr);
  platform::InstallAttribution(nullptr);
  platform::InstallAnalytics(nullptr);
  platform::InstallMediation(nullptr);
  platform::InstallBidding(nullptr);
  platform::InstallAudioAds(nullptr);
  platform::InstallInGameAds(nullptr);
  platform::InstallReview(nullptr);
}

}  // namespace testing_support
