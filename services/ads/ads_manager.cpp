/*
 * Creates the ad wrappers one after another in a routine and passes the game's show, hide and
 * readiness calls on to them. The state is static, with one owning pointer per wrapper that is
 * null before creation and after disabling, so those calls test the pointer first. A creation pass
 * needs both a call to Initialize and loaded settings; when the settings come late, PrepareManager
 * starts the pass again. Disabling a banner, interstitial or rewarded wrapper empties its pointer
 * at once but frees the object a frame later, while ResetProcessState stops the routines and drops
 * all wrappers immediately.
 */
#include "services/ads/ads_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/header_bidding.h"
#include "platform/in_game_ads.h"
#include "services/ads/ad_initialization_order.h"
#include "services/ads/banner.h"
#include "services/ads/in_game_ad.h"
#include "services/ads/interstitial.h"
#include "services/ads/play_on.h"
#include "services/ads/rewarded.h"
#include "services/core/key_mask.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

// The facade's messages name the configured ad unit even when no settings were found, so they
// fall back to a fresh record (empty identifiers, code defaults).
const AdSettings& SettingsOrDefault() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid when no settings are loaded.
  static const AdSettings defaults;
  const AdSettings* settings = ZelkitSettings::AdSettings();
  return settings ? *settings : defaults;
}

// The second argument is the whole tail of the message, label included: callers pass kAdUnit plus
// an identifier, or the result of PlayOnKey.
void Absent(const char* message, const std::string& adUnitId) {
  ZelkitLogger::Info(std::string(message) + adUnitId);
}

constexpr const char* kAdUnit = " - AD UNIT ID: ";

// The key goes through MaskKey before it becomes part of a log message.
std::string PlayOnKey() {
  return " - PlayOn API Key: " + MaskKey(SettingsOrDefault().playOnAPIKey());
}

}  // namespace

platform::AtomicEvent<> AdsManager::OnInitialized;
platform::AtomicEvent<> AdsManager::OnRewardedAdLoaded;
// These four are references to the wrappers' own static events, not copies: a handler added here
// is the one the wrapper class holds, and clearing either name clears both.
platform::AtomicEvent<>& AdsManager::OnBeforeInterstitial = Interstitial::OnBeforeShow;
platform::AtomicEvent<>& AdsManager::OnAfterInterstitial = Interstitial::OnAfterShow;
platform::AtomicEvent<>& AdsManager::OnBeforeRewarded = Rewarded::OnBeforeShow;
platform::AtomicEvent<>& AdsManager::OnAfterRewarded = Rewarded::OnAfterShow;

// Stays true once Initialize has been accepted, even if its pass ended early for lack of settings;
// PrepareManager relies on that to know a pass is still wanted. Only ResetProcessState sets it
// back.
bool AdsManager::_isInitializeRequested = false;
// Set by Initialize, then reduced bit by bit as wrappers are disabled, so a later pass does not
// create a disabled type again.
AdType AdsManager::_activeAdTypes = AdType::All;
std::unique_ptr<Interstitial> AdsManager::_interstitial;
std::unique_ptr<Rewarded> AdsManager::_rewarded;
std::unique_ptr<Banner> AdsManager::_banner;
std::unique_ptr<PlayOn> AdsManager::_playOn;
std::unique_ptr<InGameAd> AdsManager::_inGameAd;
// Handles kept so that ResetProcessState can stop routines that are still waiting.
std::vector<platform::RoutineHandle> AdsManager::_routines;
// Wrappers already disposed and out of use, held until ReleaseRetired or ResetProcessState frees
// them.
std::vector<std::unique_ptr<AdTypeBase>> AdsManager::_retired;

// Finished handles are swept out on each start, which keeps the list from growing over a long
// session. A routine that is already over when Start returns is not recorded, as there is nothing
// left to stop.
platform::RoutineHandle AdsManager::StartRoutine(platform::Routine routine) {
  std::erase_if(_routines, [](const platform::RoutineHandle& h) { return !h.running(); });
  platform::RoutineHandle handle = platform::Routines::Start(std::move(routine));
  if (handle.running()) _routines.push_back(handle);
  return handle;
}

void AdsManager::Initialize(AdType activeAdTypes) {
  if (_isInitializeRequested) {
    ZelkitLogger::Warn("AdsManager is already initializing or initialized!");
    return;
  }
  _isInitializeRequested = true;
  ZelkitLogger::Info("Initializing AdsManager..");
  // Must be set before the routine starts, because the creation steps read it through
  // IsAdTypeActive.
  _activeAdTypes = activeAdTypes;
  StartRoutine(InitializeAdTypes());
}

// Starts a pass only if Initialize came first; otherwise the later Initialize starts it. Wrappers
// that an earlier pass made are kept, since the Create steps for them return false when their
// pointer is set.
void AdsManager::PrepareManager() {
  ZelkitLogger::Info("Preparing Ads Manager");
  if (_isInitializeRequested) StartRoutine(InitializeAdTypes());
}

// True only if every flag asked for is active. With Banner and Rewarded active (5), asking for All
// gives 5 & 7 = 5, which is not 7, so the answer is false.
bool AdsManager::IsAdTypeActive(AdType adType) { return (_activeAdTypes & adType) == adType; }

platform::Routine AdsManager::InitializeAdTypes() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  // Ends the pass without touching the request flag, so PrepareManager can start a new one.
  if (!settings) {
    ZelkitLogger::Info(
        "Ads Manager is not prepared. It will continue initialization after settings are "
        "loaded.");
    co_return;
  }
  if (!settings->hbAppId().empty()) {
    ZelkitLogger::Info("Initializing header bidding SDK");
    platform::HeaderBidding& bidding = platform::Bidding();
    bidding.Initialize(settings->hbAppId());
    bidding.SetMediationNetwork(platform::BidMediationNetwork::AdMediation);
    bidding.SetUseGeoLocation(true);
  }
  // Copied into the routine, like the order below, so the settings pointer is not used after the
  // first wait, when it might no longer be current.
  const double delay = settings->adInitializationDelay;

  using Step = bool (*)();
  // The index of a step is its AdType flag shifted right by one: Banner 1 gives 0, Interstitial 2
  // gives 1, Rewarded 4 gives 2. kStepNames must keep the same order, while kPrefixes goes by
  // position in the pass.
  static constexpr std::array<Step, 3> kSteps{&CreateBanner, &CreateInterstitial, &CreateRewarded};
  static constexpr std::array<const char*, 3> kStepNames{"CreateBanner", "CreateInterstitial",
                                                         "CreateRewarded"};
  static constexpr std::array<const char*, 3> kPrefixes{
      "First Ad type: ", "Second Ad Type: ", "Third Ad Type: "};
  // Each shift drops the lowest bit of a group as well as the groups below it. Inter_Reward_Banner
  // is 161, binary 010 100 001: 161 >> 7 is 1, (161 >> 4) & 3 is 2 and (161 >> 1) & 3 is 0, so the
  // steps run as interstitial, rewarded, banner.
  const auto v = static_cast<std::uint16_t>(settings->adInitializationOrder);
  // A 3-bit group holding Banner (1), Interstitial (2) or Rewarded (4) selects step 0, 1 or 2;
  // any other group selects 3, which is out of range and ends the pass.
  const std::array<std::size_t, 3> order{static_cast<std::size_t>((v >> 7) & 3),
                                         static_cast<std::size_t>((v >> 4) & 3),
                                         static_cast<std::size_t>((v >> 1) & 3)};
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The delay follows only a step that really made a wrapper. If the rewarded ad unit is empty
    // in the order 161, the pass creates the interstitial, waits, skips rewarded, creates the
    // banner at once and waits again.
    if (kSteps.at(order[i])()) {
      ZelkitLogger::Info(std::string(kPrefixes[i]) + kStepNames.at(order[i]));
      co_await platform::WaitRealtime{delay};
    }
  }
  if (CreatePlayOn()) {
    ZelkitLogger::Info("Creating PlayOn");
    co_await platform::WaitRealtime{delay};
  }
  // Settings are looked up afresh here, as waits may have passed since the routine began.
  if (SettingsOrDefault().initializeInGameAdOnStart) {
    CreateInGameAd(platform::Camera::main());
    ZelkitLogger::Info("Creating InGameAd");
  }
  // Handlers are dropped after the raise, so each is told of one finished pass; one that
  // subscribes after this point hears nothing unless another pass completes.
  if (!OnInitialized.Empty()) OnInitialized.Raise();
  OnInitialized.Clear();
}

// The result means "created just now", not "exists": an existing wrapper also gives false, which
// spares the pass a needless delay. The interstitial, rewarded and PlayOn steps follow the same
// rule.
bool AdsManager::CreateBanner() {
  if (_banner) {
    ZelkitLogger::Warn("Banner is already initialized!");
    return false;
  }
  if (IsAdTypeActive(AdType::Banner) && !SettingsOrDefault().bannerAdUnitId().empty()) {
    _banner = std::make_unique<Banner>();
    return true;
  }
  ZelkitLogger::Info("Skipping banner initialization");
  return false;
}

bool AdsManager::CreateInterstitial() {
  if (_interstitial) {
    ZelkitLogger::Warn("Interstitial is already initialized!!");
    return false;
  }
  if (IsAdTypeActive(AdType::Interstitial) && !SettingsOrDefault().interstitialAdUnitId().empty()) {
    _interstitial = std::make_unique<Interstitial>();
    return true;
  }
  ZelkitLogger::Info("Skipping intersitial initialization");
  return false;
}

bool AdsManager::CreateRewarded() {
  if (_rewarded) {
    ZelkitLogger::Warn("Rewarded is already initialized!");
    return false;
  }
  if (IsAdTypeActive(AdType::Rewarded) && !SettingsOrDefault().rewardedAdUnitId().empty()) {
    _rewarded = std::make_unique<Rewarded>();
    // Subscribed once per wrapper made. DisableRewarded and ResetProcessState take it off again by
    // binding the same function, so all three places must name the same callback.
    platform::Mediation().OnRewardedAdLoadedEvent.Add(
        platform::Delegate<std::string,
                           platform::AdInfo>::Bind<&AdsManager::InternalLoadedCallback>());
    return true;
  }
  ZelkitLogger::Info("Skipping rewarded initialization");
  return false;
}

// Depends on the API key alone; the active ad types have no say here.
bool AdsManager::CreatePlayOn() {
  if (_playOn) {
    ZelkitLogger::Warn("PlayOn is already initialized!");
    return false;
  }
  if (!SettingsOrDefault().playOnAPIKey().empty()) {
    _playOn = std::make_unique<PlayOn>();
    _playOn->Initialize();
    return true;
  }
  ZelkitLogger::Info("PlayOn Api Key is empty! Skipping PlayOn initialization");
  return false;
}

void AdsManager::CreateInGameAd(platform::Camera* mainCamera) {
  // Tested before the assignment below, so an empty key leaves an existing wrapper in place.
  if (SettingsOrDefault().inGameAdApiKey().empty()) {
    ZelkitLogger::Info("InGameAd API Key is empty! Skipping InGameAd initialization");
    return;
  }
  // A wrapper made by an earlier pass is replaced as it is, without ending its SDK.
  _inGameAd = std::make_unique<InGameAd>(mainCamera);
}

// The parameters are there to fit the SDK event's signature; the game's event carries no data.
void AdsManager::InternalLoadedCallback(std::string, platform::AdInfo) {
  if (!OnRewardedAdLoaded.Empty()) OnRewardedAdLoaded.Raise();
}

bool AdsManager::IsInterstitialReady() {
  if (!_interstitial) {
    Absent("IsInterstitialReady is called but interstitial ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().interstitialAdUnitId());
    return false;
  }
  return _interstitial->IsReady();
}

// Zero is also the answer when there is no wrapper, so zero alone does not mean that an
// interstitial can be shown.
float AdsManager::GetTimeUntilNextInterstitial() {
  if (!_interstitial) {
    Absent(
        "GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been "
        "destroyed",
        kAdUnit + SettingsOrDefault().interstitialAdUnitId());
    return 0.0f;
  }
  return _interstitial->GetTimeUntilNextInterstitial();
}

bool AdsManager::ShowInterstitial() {
  if (!_interstitial) {
    Absent("ShowInterstitial is called but interstitial ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().interstitialAdUnitId());
    return false;
  }
  return _interstitial->Show();
}

bool AdsManager::IsRewardedReady() {
  if (!_rewarded) {
    Absent("IsRewardedReady is called but rewarded ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().rewardedAdUnitId());
    return false;
  }
  return _rewarded->IsReady();
}

bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
  if (!_rewarded) {
    Absent("ShowRewarded is called but rewarded ad is not created or has been destroyed!",
           kAdUnit + SettingsOrDefault().rewardedAdUnitId());
    return false;
  }
  // Refused before SetReward, so an empty callback never replaces one the wrapper already holds.
  if (!rewardCallback) {
    ZelkitLogger::Warn("Rewarding callback is not set properly!");
    return false;
  }
  // The callback is handed over before the show starts, so it is in place by the time the ad can
  // grant a reward.
  _rewarded->SetReward(std::move(rewardCallback));
  return _rewarded->Show();
}

bool AdsManager::IsBannerDisplayed() {
  if (!_banner) {
    Absent("IsBannerDisplayed is called but banner ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().bannerAdUnitId());
    return false;
  }
  return _banner->IsDisplayed();
}

bool AdsManager::IsBannerReady() {
  if (!_banner) {
    Absent("IsBannerReady is called but banner ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().bannerAdUnitId());
    return false;
  }
  return _banner->IsReady();
}

void AdsManager::ShowBanner() {
  if (!_banner) {
    // With no banner yet, the wish is kept in the loaded settings; HideBanner writes the opposite
    // value, so the last call wins. The pointer is used directly because the fallback record is
    // constant, and without settings nothing is remembered.
    if (AdSettings* settings = ZelkitSettings::AdSettings()) settings->showBannerOnLoad = true;
    Absent("ShowBanner is called but banner ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().bannerAdUnitId());
    return;
  }
  _banner->Show();
}

void AdsManager::HideBanner() {
  if (!_banner) {
    if (AdSettings* settings = ZelkitSettings::AdSettings()) settings->showBannerOnLoad = false;
    Absent("HideBanner is called but banner ad is not created or has been destroyed",
           kAdUnit + SettingsOrDefault().bannerAdUnitId());
    return;
  }
  _banner->Hide();
}

bool AdsManager::ShowPlayOn() {
  if (!_playOn) {
    Absent("ShowPlayOn is called but PlayOn is not created or has been destroyed", PlayOnKey());
    return false;
  }
  // Show is not attempted while PlayOn is not ready; the caller just gets false.
  return _playOn->IsReady() ? _playOn->Show() : false;
}

void AdsManager::HidePlayOn() {
  if (!_playOn) {
    Absent("HidePlayOn is called but PlayOn is not created or has been destroyed", PlayOnKey());
    return;
  }
  if (_playOn->IsReady()) _playOn->Hide();
}

bool AdsManager::IsPlayOnReady() {
  if (!_playOn) {
    Absent("IsPlayOnReady is called but PlayOn is not created or has been destroyed", PlayOnKey());
    return false;
  }
  return _playOn->IsReady();
}

// True means the link was passed on to the wrapper. Unlike the other PlayOn calls, a missing
// wrapper is reported by the result alone, without a log message.
bool AdsManager::LinkLogoToRect(int position, platform::UIRect* rect,
                                platform::GameObject* canvas) {
  if (!_playOn) return false;
  _playOn->LinkLogoToRect(position, rect, canvas);
  return true;
}

bool AdsManager::InitializeInGameAd(platform::Camera* mainCamera) {
  // Refused whenever the settings leave creation to the pass, even if the pass has not got that
  // far yet.
  if (SettingsOrDefault().initializeInGameAdOnStart) {
    ZelkitLogger::Warn(
        "InGameAd is initialized by AdsManager on start. Use ChangeInGameAdCamera to change its "
        "main camera");
    return false;
  }
  if (_inGameAd) {
    ZelkitLogger::Warn("InGameAd is already initialized!");
    return false;
  }
  CreateInGameAd(mainCamera);
  return true;
}

void AdsManager::ChangeInGameAdCamera(platform::Camera* mainCamera) {
  // A destroyed object stays allocated, only flagged, until the world reaches a safe point, so a
  // pointer that is not null can still belong to a dead camera.
  if (!mainCamera || mainCamera->gameObject().destroyed()) {
    ZelkitLogger::Error("Cannot set a missing camera as the InGameAd main camera");
    return;
  }
  ZelkitLogger::Info(mainCamera->gameObject().name() + " is set as the InGameAd main camera");
  // Goes straight to the SDK and does not involve _inGameAd.
  platform::InGameAdsSdk().SetMainCamera(mainCamera);
}

// Each flag is tested by itself, so a set works too: Banner | Interstitial is 3, which disables
// those two and leaves rewarded alone.
void AdsManager::DisableAdType(AdType adType) {
  if ((adType & AdType::Banner) == AdType::Banner) DisableBanner();
  if ((adType & AdType::Rewarded) == AdType::Rewarded) DisableRewarded();
  if ((adType & AdType::Interstitial) == AdType::Interstitial) DisableInterstitial();
}

void AdsManager::DisableBanner() {
  if (!_banner) return;
  _banner->Dispose();
  // The move leaves _banner null, so later calls take the "not created or has been destroyed"
  // branch while the object itself lives on in _retired.
  Retire(std::move(_banner));
  _activeAdTypes = _activeAdTypes & ~AdType::Banner;
}

void AdsManager::DisableInterstitial() {
  if (!_interstitial) return;
  _interstitial->Dispose();
  Retire(std::move(_interstitial));
  _activeAdTypes = _activeAdTypes & ~AdType::Interstitial;
}

void AdsManager::DisableRewarded() {
  if (!_rewarded) return;
  _rewarded->Dispose();
  Retire(std::move(_rewarded));
  _activeAdTypes = _activeAdTypes & ~AdType::Rewarded;
  // Without this, the static callback would go on raising OnRewardedAdLoaded after the wrapper is
  // gone.
  platform::Mediation().OnRewardedAdLoadedEvent.Remove(
      platform::Delegate<std::string,
                         platform::AdInfo>::Bind<&AdsManager::InternalLoadedCallback>());
}

// A wrapper may be disabled from inside one of its own SDK events (the game's after-show handler,
// the reward callback) while that event still holds the wrapper's later handlers, or another
// wrapper's. It is kept until the next frame, when no delivery that could reach it is running.
void AdsManager::Retire(std::unique_ptr<AdTypeBase> wrapper) {
  // One routine serves all wrappers retired before it runs: disabling three live types starts it
  // for the first and only appends the other two. Starting it before the push is fine because it
  // waits for the next frame before it clears the list.
  if (_retired.empty()) StartRoutine(ReleaseRetired());
  _retired.push_back(std::move(wrapper));
}

platform::Routine AdsManager::ReleaseRetired() {
  co_await platform::NextFrame{};
  _retired.clear();
}

nlohmann::json AdsManager::DebugState() {
  // Every key is present from the start, with null for a missing wrapper, so readers can rely on a
  // fixed shape. The active types appear as their number, for example 5 for Banner and Rewarded.
  nlohmann::json state = {
      {"isInitializeRequested", _isInitializeRequested},
      {"activeAdTypes", static_cast<int>(_activeAdTypes)},
      {"wrappers",
       {{"banner", _banner != nullptr},
        {"interstitial", _interstitial != nullptr},
        {"rewarded", _rewarded != nullptr},
        {"playOn", _playOn != nullptr},
        {"inGameAd", _inGameAd != nullptr}}},
      {"interstitial", nullptr},
      {"rewarded", nullptr},
      {"banner", nullptr},
      {"playOn", nullptr},
      {"inGameAd", nullptr},
  };
  if (_interstitial)
    state["interstitial"] = {
        {"retryAttempt", _interstitial->retryAttempt()},
        {"lastInterstitialTimestamp", _interstitial->lastInterstitialTimestamp()}};
  if (_rewarded)
    state["rewarded"] = {{"retryAttempt", _rewarded->retryAttempt()},
                         {"rewardCallbackPending", _rewarded->hasPendingReward()}};
  if (_banner) state["banner"] = _banner->DebugState();
  if (_playOn) state["playOn"] = _playOn->DebugState();
  if (_inGameAd) state["inGameAd"] = _inGameAd->DebugState();
  return state;
}

void AdsManager::ResetProcessState() {
  // Routines stop first; otherwise a pass waiting out its delay could resume and create wrappers
  // after the reset. This also stops ReleaseRetired, which is why _retired is cleared by hand
  // below.
  for (platform::RoutineHandle& handle : _routines) platform::Routines::Stop(handle);
  _routines.clear();
  _retired.clear();
  // Interstitial and rewarded are detached while they still exist, before their pointers are
  // reset.
  if (_interstitial) _interstitial->Detach();
  if (_rewarded) _rewarded->Detach();
  _interstitial.reset();
  _rewarded.reset();
  _banner.reset();
  _playOn.reset();
  _inGameAd.reset();
  platform::Mediation().OnRewardedAdLoadedEvent.Remove(
      platform::Delegate<std::string,
                         platform::AdInfo>::Bind<&AdsManager::InternalLoadedCallback>());
  OnInitialized.Clear();
  OnRewardedAdLoaded.Clear();
  Interstitial::OnBeforeShow.Clear();
  Interstitial::OnAfterShow.Clear();
  Rewarded::OnBeforeShow.Clear();
  Rewarded::OnAfterShow.Clear();
  // From here Initialize is accepted again, with the state as it was at process start.
  _isInitializeRequested = false;
  _activeAdTypes = AdType::All;
}

}  // namespace Orvane
