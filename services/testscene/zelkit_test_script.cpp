/*
 * Drives a test scene's buttons. Button handlers forward to the ads manager, the event tracker,
 * the mediation SDK and the review prompt, while Update polls the ads manager and sets each ad
 * button's label and state from the answer. Events subscribed in Start handle what polling does
 * not: the loading canvas around full-screen ads and the initialize button's final label.
 */
#include "services/testscene/zelkit_test_script.h"

#include <cstdio>

#include "platform/ad_mediation.h"
#include "platform/audio_ads.h"
#include "platform/camera.h"
#include "platform/in_game_ads.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/event_tracker.h"
#include "services/core/zelkit_logger.h"
#include "services/engagement/review.h"

namespace Orvane {
namespace {

using Handler = platform::Delegate<>;

}  // namespace

std::string ZelkitTestScript::WaitingLabel(float seconds) {
  char buffer[64];
  // 2.5 gives "Waiting for 2.50 seconds..". snprintf cuts off what does not fit, so the text stays
  // within the buffer and terminated.
  std::snprintf(buffer, sizeof buffer, "Waiting for %.2f seconds..", static_cast<double>(seconds));
  return buffer;
}

void ZelkitTestScript::Start() {
  // A new token replaces (and so removes) an earlier one: each handler is on its event once.
  _onInitialized = AdsManager::OnInitialized.Subscribe(
      Handler::Bind<&ZelkitTestScript::HideInitializeAdsManagerButton>(this));
  // Only writes a log line; the rewarded button's state comes from the polling in Update.
  _onRewardedLoaded = AdsManager::OnRewardedAdLoaded.Subscribe(
      Handler::Bind<&ZelkitTestScript::OnRewarededReady>(this));
  // Interstitial and rewarded ads share one pair of handlers, so the same canvas goes up before
  // either kind and down after it. The delegates are bound to this object, and the tokens are held
  // in members to keep the subscriptions.
  _onBeforeInterstitial = AdsManager::OnBeforeInterstitial.Subscribe(
      Handler::Bind<&ZelkitTestScript::ShowBadCanvas>(this));
  _onAfterInterstitial = AdsManager::OnAfterInterstitial.Subscribe(
      Handler::Bind<&ZelkitTestScript::HideBadCanvas>(this));
  _onBeforeRewarded =
      AdsManager::OnBeforeRewarded.Subscribe(Handler::Bind<&ZelkitTestScript::ShowBadCanvas>(this));
  _onAfterRewarded =
      AdsManager::OnAfterRewarded.Subscribe(Handler::Bind<&ZelkitTestScript::HideBadCanvas>(this));
  platform::InGameAdsSdk().SetMainCamera(platform::Camera::main());
}

// Update calls this every frame, so the text is assigned only when it differs. A null button, or
// one without a text child, is ignored.
void ZelkitTestScript::SetLabel(platform::Button* button, const std::string& text) {
  if (!button) return;
  if (auto* label = button->gameObject().GetComponentInChildren<platform::Text>())
    if (label->text != text) label->text = text;
}

void ZelkitTestScript::Update() {
  if (_showInterstitialButton) {
    // Loaded and allowed are separate conditions: an interstitial that is ready with 2.5 seconds
    // left shows the countdown and stays disabled, and at 0 or less it can be shown. One that is
    // not ready shows the loading label whatever the wait.
    const float wait = AdsManager::GetTimeUntilNextInterstitial();
    if (AdsManager::IsInterstitialReady()) {
      const bool waiting = wait > 0.0f;
      SetLabel(_showInterstitialButton, waiting ? WaitingLabel(wait) : "Show Interstitial");
      _showInterstitialButton->interactable = !waiting;
    } else {
      SetLabel(_showInterstitialButton, "Loading Interstitial..");
      _showInterstitialButton->interactable = false;
    }
  }
  if (_showRewardedButton) {
    const bool ready = AdsManager::IsRewardedReady();
    SetLabel(_showRewardedButton, ready ? "Show Rewarded" : "Loading Rewarded..");
    _showRewardedButton->interactable = ready;
  }
  const bool bannerReady = AdsManager::IsBannerReady();
  // Display is considered only for a ready banner. With none ready both buttons are disabled; with
  // one ready exactly one of the two is enabled.
  const bool displayed = bannerReady && AdsManager::IsBannerDisplayed();
  if (_showBannerButton) _showBannerButton->interactable = bannerReady && !displayed;
  if (_hideBannerButton) _hideBannerButton->interactable = bannerReady && displayed;
}

// Zelkit makes the same call at start-up when initializeOnLoad is set; this button covers the case
// where it is not.
void ZelkitTestScript::Ads_InitializeAdsManager() { AdsManager::Initialize(AdType::All); }

void ZelkitTestScript::Ads_ShowIS() { AdsManager::ShowInterstitial(); }

void ZelkitTestScript::Ads_ShowRV() {
  // The reward callback only logs, which shows in the log when a reward is granted.
  AdsManager::ShowRewarded([] { ZelkitLogger::Info("-- Your Reward --"); });
}

void ZelkitTestScript::Ads_ShowBN() { AdsManager::ShowBanner(); }

void ZelkitTestScript::Ads_HideBN() { AdsManager::HideBanner(); }

void ZelkitTestScript::Ads_SetPlayOnPos() {
  // The canvas is looked up from the anchor, so with no anchor assigned both pointers are passed
  // as null.
  platform::Canvas* canvas =
      _playonAdUnitAnchor ? platform::Canvas::Of(_playonAdUnitAnchor->gameObject()) : nullptr;
  AdsManager::LinkLogoToRect(static_cast<int>(platform::AudioLogoPosition::Centered),
                             _playonAdUnitAnchor, canvas ? &canvas->gameObject() : nullptr);
}

void ZelkitTestScript::Ads_ShowPlayOn() { AdsManager::ShowPlayOn(); }

void ZelkitTestScript::Ads_HidePlayOn() { AdsManager::HidePlayOn(); }

void ZelkitTestScript::Ads_DisableIS() { AdsManager::DisableAdType(AdType::Interstitial); }

void ZelkitTestScript::Ads_DisableRV() { AdsManager::DisableAdType(AdType::Rewarded); }

void ZelkitTestScript::Ads_DisableBN() { AdsManager::DisableAdType(AdType::Banner); }

void ZelkitTestScript::Events_TryStage(int stageNum) { EventTracker::TryStage(stageNum, "Stage"); }

void ZelkitTestScript::Events_ClearStage(int stageNum) {
  // Uses the same "Stage" name as Events_TryStage, so an attempt and a clear with the same number
  // refer to the same stage.
  EventTracker::ClearStage(stageNum, "Stage");
}

void ZelkitTestScript::Show_MediationDebugger() { platform::Mediation().ShowMediationDebugger(); }

// Pressing again while a flow is running only logs a warning, because RequestReview refuses a
// second one.
void ZelkitTestScript::Show_Review() { Review::RequestReview(); }

void ZelkitTestScript::HideInitializeAdsManagerButton() {
  if (!_initializeAdsManagerButton) return;
  // The button is disabled and relabelled but stays on screen. Update does not touch it, so this
  // state lasts.
  _initializeAdsManagerButton->interactable = false;
  SetLabel(_initializeAdsManagerButton, "Ads Manager Initialized");
}

void ZelkitTestScript::ShowBadCanvas() {
  // Logged before the null check, so the event shows in the log even when no canvas is assigned.
  ZelkitLogger::Info("SHOW LOADING CANVAS");
  if (_bigBadCanvas) _bigBadCanvas->SetActive(true);
}

void ZelkitTestScript::HideBadCanvas() {
  ZelkitLogger::Info("HIDE LOADING CANVAS");
  if (_bigBadCanvas) _bigBadCanvas->SetActive(false);
}

void ZelkitTestScript::OnRewarededReady() { ZelkitLogger::Info("REWARED IS READY"); }

}  // namespace Orvane
