#pragma once
// The component of the services test scene: its button handlers drive the services layer by hand
// (the ads manager, stage events, the mediation debugger, the review prompt); every frame its
// labels and button states follow the ads manager's readiness, and a full-screen blocking canvas
// covers the scene while an interstitial or rewarded advert is up. Nothing in the game refers to
// it.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace Orvane {

class ZelkitTestScript : public platform::Component {
 public:
  CATBOX_COMPONENT(ZelkitTestScript)
  ZelkitTestScript() = default;
  // A copy keeps the scene references; its subscriptions are made by its own Start.
  ZelkitTestScript(const ZelkitTestScript& o)
      : Component(o),
        _bigBadCanvas(o._bigBadCanvas),
        _playonAdUnitAnchor(o._playonAdUnitAnchor),
        _initializeAdsManagerButton(o._initializeAdsManagerButton),
        _showInterstitialButton(o._showInterstitialButton),
        _showRewardedButton(o._showRewardedButton),
        _showBannerButton(o._showBannerButton),
        _hideBannerButton(o._hideBannerButton) {}

  platform::GameObject* _bigBadCanvas = nullptr;    ///< shown while a full-screen ad is up
  platform::UIRect* _playonAdUnitAnchor = nullptr;  ///< where Ads_SetPlayOnPos links the logo
  platform::Button* _initializeAdsManagerButton = nullptr;
  platform::Button* _showInterstitialButton = nullptr;
  platform::Button* _showRewardedButton = nullptr;
  platform::Button* _showBannerButton = nullptr;
  platform::Button* _hideBannerButton = nullptr;

  void Start() override;
  void Update() override;

  void Ads_InitializeAdsManager();       ///< starts the ads manager with every ad type
  void Ads_ShowIS();                     ///< asks for an interstitial
  void Ads_ShowRV();                     ///< asks for a rewarded ad whose reward writes a line
  void Ads_ShowBN();                     ///< shows the banner
  void Ads_HideBN();                     ///< hides the banner
  void Ads_SetPlayOnPos();               ///< links the audio-ad logo, centred, to the anchor rect
  void Ads_ShowPlayOn();                 ///< shows the audio ad
  void Ads_HidePlayOn();                 ///< hides the audio ad
  void Ads_DisableIS();                  ///< disables interstitials
  void Ads_DisableRV();                  ///< disables rewarded ads
  void Ads_DisableBN();                  ///< disables the banner
  void Events_TryStage(int stageNum);    ///< sends the stage-try event for "Stage"
  void Events_ClearStage(int stageNum);  ///< sends the stage-clear event for "Stage"
  void Show_MediationDebugger();         ///< opens the mediation SDK's debugger screen
  void Show_Review();                    ///< asks for the in-app review

  /// The interstitial button's label while it waits: "Waiting for 12.35 seconds..".
  static std::string WaitingLabel(float seconds);

 private:
  void HideInitializeAdsManagerButton();
  void ShowBadCanvas();
  void HideBadCanvas();
  void OnRewarededReady();
  static void SetLabel(platform::Button* button, const std::string& text);

  // The ads manager's events are static and outlive the scene; these leave them with it.
  platform::Subscription _onInitialized, _onRewardedLoaded, _onBeforeInterstitial,
      _onAfterInterstitial, _onBeforeRewarded, _onAfterRewarded;
};

}  // namespace Orvane
