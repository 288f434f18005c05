#pragma once
// The static ads facade: owns at most one wrapper per ad type, creates them one after another in
// the configured order with the configured pause between them, forwards the game's calls to them
// and reports misuse through the logger instead of failing. Everything runs on the main thread;
// subscribing to the static events swaps their handler lists atomically, so it is safe anywhere.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ad_mediation.h"
#include "platform/camera.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "services/ads/ad_type.h"
#include "services/ads/ad_type_base.h"

namespace Orvane {

class Banner;
class InGameAd;
class Interstitial;
class PlayOn;
class Rewarded;

class AdsManager {
 public:
  AdsManager() = delete;

  /// Raised once at the end of a completed creation pass for its subscribers, who are then dropped.
  static platform::AtomicEvent<> OnInitialized;
  /// Raised each time the mediation SDK reports a loaded rewarded ad while a wrapper exists.
  static platform::AtomicEvent<> OnRewardedAdLoaded;
  /// The interstitial's type-wide "before show" event: subscribers outlive any one wrapper.
  static platform::AtomicEvent<>& OnBeforeInterstitial;
  /// The interstitial's type-wide "after show" event (after a close or a display failure).
  static platform::AtomicEvent<>& OnAfterInterstitial;
  /// The rewarded ad's type-wide "before show" event.
  static platform::AtomicEvent<>& OnBeforeRewarded;
  /// The rewarded ad's type-wide "after show" event (after a close or a display failure).
  static platform::AtomicEvent<>& OnAfterRewarded;

  /// Requests initialization once: sets the active types and starts a creation pass.
  static void Initialize(AdType activeAdTypes = AdType::All);
  /// Called by the bootstrap once the mediation SDK is ready; re-runs the pass if requested.
  static void PrepareManager();
  /// True when every flag of `adType` is still active.
  static bool IsAdTypeActive(AdType adType);

  /// Whether an interstitial is loaded.
  static bool IsInterstitialReady();
  /// Seconds until the interstitial interval has passed; negative once it has.
  static float GetTimeUntilNextInterstitial();
  /// Asks the interstitial to show; false when not loaded or too early.
  static bool ShowInterstitial();
  /// Whether a rewarded ad is loaded.
  static bool IsRewardedReady();
  /// Stores `rewardCallback` for the next reward and shows a rewarded ad; false when none shows.
  static bool ShowRewarded(std::function<void()> rewardCallback);
  /// Whether the banner was last asked to show.
  static bool IsBannerDisplayed();
  /// Whether the banner can be shown.
  static bool IsBannerReady();
  /// Shows the banner, or makes it show itself when it is created.
  static void ShowBanner();
  /// Hides the banner, or keeps it hidden when it is created.
  static void HideBanner();
  /// Shows the audio ad when its SDK is ready.
  static bool ShowPlayOn();
  /// Hides the audio ad when its SDK is ready.
  static void HidePlayOn();
  /// Whether the audio-ad SDK is ready.
  static bool IsPlayOnReady();
  /// Attaches the audio ad's logo (at a logo position value) to a UI rect inside `canvas`.
  static bool LinkLogoToRect(int position, platform::UIRect* rect, platform::GameObject* canvas);
  /// Starts the in-game ad SDK with `mainCamera` when the creation pass does not.
  static bool InitializeInGameAd(platform::Camera* mainCamera);
  /// Gives the in-game ad SDK another main camera.
  static void ChangeInGameAdCamera(platform::Camera* mainCamera);

  /// Disables the given types: banner, then rewarded, then interstitial.
  static void DisableAdType(AdType adType);
  /// Disposes the banner wrapper and clears its flag; nothing when there is none.
  static void DisableBanner();
  /// Disposes the interstitial wrapper and clears its flag; nothing when there is none.
  static void DisableInterstitial();
  /// Disposes the rewarded wrapper and clears its flag; nothing when there is none.
  static void DisableRewarded();

  /// Starts a routine of the ads layer (pass, retries, delayed shows) that a reset stops.
  static platform::RoutineHandle StartRoutine(platform::Routine routine);

  /// The facade's state for diagnostics: active types, wrappers, retry counters, timers.
  static nlohmann::json DebugState();
  /// Back to a fresh process: wrappers disposed, flags and counters reset, event lists cleared.
  static void ResetProcessState();

 private:
  static platform::Routine InitializeAdTypes();
  static bool CreateBanner();
  static bool CreateInterstitial();
  static bool CreateRewarded();
  static bool CreatePlayOn();
  static void CreateInGameAd(platform::Camera* mainCamera);
  static void InternalLoadedCallback(std::string adUnitId, platform::AdInfo adInfo);
  static void Retire(std::unique_ptr<AdTypeBase> wrapper);
  static platform::Routine ReleaseRetired();

  static bool _isInitializeRequested;
  static AdType _activeAdTypes;
  static std::unique_ptr<Interstitial> _interstitial;
  static std::unique_ptr<Rewarded> _rewarded;
  static std::unique_ptr<Banner> _banner;
  static std::unique_ptr<PlayOn> _playOn;
  static std::unique_ptr<InGameAd> _inGameAd;
  static std::vector<platform::RoutineHandle> _routines;
  static std::vector<std::unique_ptr<AdTypeBase>> _retired;
};

}  // namespace Orvane
