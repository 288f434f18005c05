#pragma once
// A simulated ad-mediation SDK that behaves like the real one: it starts after a latency, loads
// interstitial, rewarded and banner ad units with a latency, fills or reports no fill, shows a
// loaded fullscreen ad, reports it displayed and hidden after a viewing time, grants rewards and
// reports revenue. Every call and event goes to sandbox::SdkRecorder under "mediation"; answers
// come later through sandbox::After, on the main thread, and are raised there or, when the
// profile says so, from a worker thread.
//
// [X] start: SetSdkKey + InitializeSdk -> OnSdkInitializedEvent after a latency; an empty key or
//     a profile that says so never starts (an empty key leaves an "SdkInitializationFailed" record)
// [X] loads per ad unit with a latency; fill or no fill from the profile's fill rate, drawn from
//     the sandbox's own seeded generator (never the game's random numbers)
// [X] ready tests, show -> displayed -> hidden after a viewing time; a show consumes the loaded ad
// [X] display failures (nothing loaded, another fullscreen ad showing, scripted, or drawn)
// [X] load failures with codes drawn from the profile's list
// [X] rewarded reward events (label, amount) before or after the hidden event, or none when the
//     player closes early
// [X] revenue-paid events with an AdInfo (ad unit, "INTER"/"REWARDED"/"BANNER", network,
//     placement, revenue in US dollars) when an ad is displayed or a loaded banner is visible
// [X] local extra parameters, consent flags and the debugger screen, recorded and kept
// [X] the SDK key is never recorded: only its length
// [X] a front end that draws full-screen ads can make them wait for the player's close once the
//     viewing time is over (SetPlayerCloses, CloseFullscreen)
// [X] nothing is served before the start has completed: a load asked for earlier fails with
//     SdkNotInitialized after the load latency
// [X] a shown banner refreshes on the profile's interval: each refresh is a load that can fail
//     (the failure is reported as a banner load failure) and pays its own revenue; a hidden banner
//     does not refresh, and showing it again pays only for a creative not yet paid for
// [X] revenue with the displayed event, before it, or after the hidden event; answers raised from
//     a worker thread; several reward events per show; loaded fullscreen ads that expire
// [X] a displayed fullscreen ad takes the app's focus and pauses it; its close resumes it and
//     gives the focus back (the app's focus-lost, pause, resume and focus-gained notices)
// [ ] ready tests and other queries are not recorded
//
// Profile section "mediation" (every key optional):
//   "initializes"  bool    the start ever answers (true)
//   "initLatency"  seconds from InitializeSdk to OnSdkInitializedEvent (0.5)
//   "countryCode"  string  reported in the SdkConfiguration ("US")
//   "seed"         integer seed of the fill generator (1)
//   "fillRate"     0..1    chance that a load fills (1.0)
//   "loadErrorCodes" array of integers: a failed load reports one of them, drawn (NoFill)
//   "displayFailureRate" 0..1 chance that a show of a loaded ad fails to display (0)
//   "loadLatency"  seconds from a load to its answer (1.0)
//   "showLatency"  seconds from a show to the displayed (or display-failed) event (0.1)
//   "viewTime"     seconds from displayed to hidden (5.0)
//   "rewardOrder"  "beforeHidden" or "afterHidden": when the reward event comes ("beforeHidden")
//   "rewardLabel"  string  ("coins"),  "rewardAmount" integer (1)
//   "networkName"  string  the network named in every AdInfo ("SandboxNetwork")
//   "revenue"      object  US dollars per impression by format:
//                  {"INTER": 0.01, "REWARDED": 0.02, "BANNER": 0.001}
//   "neverAnswer"  bool    starts, loads and shows are recorded but never answered (false)
//   "failNextLoads" count  the first N loads fail with "failLoadCode" (0; code NoFill)
//   "failNextShows" count  the first N shows of loaded ads fail to display with "failShowCode"
//                          (0; code Unspecified)
//   "closeBeforeReward" count  the player closes the first N rewarded ads before the reward (0)
//   "rewardEventsPerShow" count  reward events one earned rewarded show reports (1)
//   "bannerRefresh" seconds  a shown banner's refresh interval; 0 never refreshes (0)
//   "revenueTiming" "withDisplayed", "beforeDisplayed" or "afterHidden": when a fullscreen ad's
//                  revenue-paid event comes ("withDisplayed", just after displayed)
//   "offMainThread" bool   events are raised from a worker thread, as some SDKs do (false)
//   "adExpiry"     seconds a loaded fullscreen ad is held before a show of it fails with
//                  AdExpired; 0 never expires (0)
//   "pausesApp"    bool    a displayed fullscreen ad sends the app's focus and pause notices (true)
//
// Tests script it through its C++ API (a script setting wins over the profile until Reset).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ad_mediation.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "mediation" may hold (described above).
inline constexpr ProfileMember kMediationProfile[] = {
    {"initializes", ProfileType::Bool},
    {"initLatency", ProfileType::Seconds},
    {"countryCode", ProfileType::Text},
    {"seed", ProfileType::Seed},
    {"fillRate", ProfileType::Fraction},
    {"loadLatency", ProfileType::Seconds},
    {"showLatency", ProfileType::Seconds},
    {"viewTime", ProfileType::Seconds},
    {"rewardOrder", ProfileType::Text, "beforeHidden|afterHidden"},
    {"rewardLabel", ProfileType::Text},
    {"rewardAmount", ProfileType::Integer},
    {"networkName", ProfileType::Text},
    {"revenue", ProfileType::Amounts},
    {"loadErrorCodes", ProfileType::Integers},
    {"displayFailureRate", ProfileType::Fraction},
    {"neverAnswer", ProfileType::Bool},
    {"failNextLoads", ProfileType::Count},
    {"failLoadCode", ProfileType::Integer},
    {"failNextShows", ProfileType::Count},
    {"failShowCode", ProfileType::Integer},
    {"closeBeforeReward", ProfileType::Count},
    {"rewardEventsPerShow", ProfileType::Count},
    {"bannerRefresh", ProfileType::Seconds},
    {"revenueTiming", ProfileType::Text, "withDisplayed|beforeDisplayed|afterHidden"},
    {"offMainThread", ProfileType::Bool},
    {"adExpiry", ProfileType::Seconds},
    {"pausesApp", ProfileType::Bool},
};

class MediationSandbox final : public platform::AdMediation {
 public:
  enum class Format { Interstitial, Rewarded, Banner };
  enum class RewardOrder { BeforeHidden, AfterHidden };

  /// The sandbox instance that InstallMediationSandbox installs.
  static MediationSandbox& Instance();

  /// Forgets every ad unit, handler, flag and script; reseeds the fill generator and takes the
  /// profile's scripted faults afresh.
  void Reset();
  /// Marks the start completed at once, for tests of what only comes after it.
  void SetStarted() { initialized_ = true; }

  /// The next `count` loads fail with `errorCode`, whatever the fill rate.
  void FailNextLoads(int count, int errorCode = static_cast<int>(platform::ErrorCode::NoFill));
  /// The next `count` shows of loaded fullscreen ads fail to display with `errorCode`.
  void FailNextShows(int count, int errorCode = static_cast<int>(platform::ErrorCode::Unspecified));
  /// The player closes the next `count` rewarded ads before earning the reward.
  void CloseNextBeforeReward(int count = 1);
  /// When the reward event comes relative to the hidden event.
  void SetRewardOrder(RewardOrder order);
  /// How many reward events one rewarded show reports (1 unless scripted).
  void SetRewardEventsPerShow(int count);
  /// While set, starts, loads and shows are recorded but never answered.
  void SetNeverAnswer(bool never);
  int failingLoads() const { return failLoads_; }          ///< loads still set to fail
  int failingShows() const { return failShows_; }          ///< shows still set to fail
  int closingBeforeReward() const { return closeEarly_; }  ///< rewarded ads still closed early
  bool neverAnswers() const { return neverAnswer_; }       ///< SetNeverAnswer's setting
  void SetFillRate(double rate);                           ///< chance that a load fills
  void SetInitLatency(double seconds);                     ///< start latency
  void SetLoadLatency(double seconds);                     ///< load latency
  void SetShowLatency(double seconds);                     ///< show to displayed
  void SetViewTime(double seconds);                        ///< displayed to hidden

  /// The full-screen ad on the screen, as a front end draws it.
  struct ShownAd {
    Format format = Format::Interstitial;
    std::string adUnitId;
    double displayedAt = 0.0;      ///< real-time clock when it was displayed
    double viewTime = 0.0;         ///< seconds it shows before it may close
    bool waitingForClose = false;  ///< the viewing time is over; the player's close ends it
    platform::AdInfo info;
  };
  /// The full-screen ad being shown (displayed and not yet hidden), if any.
  const std::optional<ShownAd>& shownFullscreen() const { return shown_; }
  /// While set, a full-screen ad whose viewing time is over waits for CloseFullscreen instead of
  /// closing itself (a player in a window closes it).
  void SetPlayerCloses(bool on) { playerCloses_ = on; }
  /// Closes the full-screen ad that waits for the player; false when none waits.
  bool CloseFullscreen();

  /// A local extra parameter set for an ad unit, or empty.
  std::string LocalExtraParameter(Format format, std::string_view adUnitId,
                                  std::string_view key) const;
  bool hasUserConsent() const { return hasUserConsent_; }  ///< the last consent flag set
  bool doNotSell() const { return doNotSell_; }            ///< the last do-not-sell flag set
  bool ageRestricted() const { return ageRestricted_; }    ///< the last age flag set
  /// True while a banner was asked to show and not to hide.
  bool IsBannerVisible(std::string_view adUnitId) const;
  /// A banner that is created, loaded and asked to show, with where it was created.
  struct VisibleBanner {
    std::string adUnitId;
    platform::BannerPosition position = platform::BannerPosition::BottomCenter;
  };
  /// Every banner the player would see now, by ad unit.
  std::vector<VisibleBanner> VisibleBanners() const;
  /// How often the debugger screen was asked for since the last reset.
  int debuggerShows() const { return debuggerShows_; }

  void SetSdkKey(std::string_view key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool doNotSell) override;
  void SetIsAgeRestrictedUser(bool restricted) override;
  void ShowMediationDebugger() override;

  bool IsInterstitialReady(std::string_view adUnitId) override;
  void LoadInterstitial(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId, std::string_view placement,
                        std::string_view customData) override;
  void SetInterstitialLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                          std::string_view value) override;

  bool IsRewardedAdReady(std::string_view adUnitId) override;
  void LoadRewardedAd(std::string_view adUnitId) override;
  void ShowRewardedAd(std::string_view adUnitId, std::string_view placement,
                      std::string_view customData) override;
  void SetRewardedAdLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                        std::string_view value) override;

  void CreateBanner(std::string_view adUnitId, platform::BannerPosition position) override;
  void ShowBanner(std::string_view adUnitId) override;
  void HideBanner(std::string_view adUnitId) override;
  void DestroyBanner(std::string_view adUnitId) override;
  void SetBannerLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                    std::string_view value) override;

 private:
  struct Unit {
    bool loading = false;
    bool loaded = false;
    bool visible = false;       // banners only
    bool created = false;       // banners only
    bool paid = false;          // banners only: the loaded creative's revenue was paid
    std::uint64_t refresh = 0;  // banners only: bumped to cancel a waiting refresh
    double loadedAt = 0.0;      // real-time clock when the held ad loaded
    platform::BannerPosition position = platform::BannerPosition::BottomCenter;  // banners only
    platform::AdInfo info;
    std::map<std::string, std::string, std::less<>> extras;
  };
  using UnitKey = std::pair<Format, std::string>;

  Unit& UnitFor(Format format, std::string_view adUnitId);
  const Unit* FindUnit(Format format, std::string_view adUnitId) const;
  void Load(Format format, std::string_view adUnitId);
  void AnswerLoad(Format format, const std::string& adUnitId, bool beforeStart);
  void ScheduleRefresh(const std::string& adUnitId, Unit& unit);
  void PauseApp(bool paused) const;
  /// Raises an event through `raise`, from a worker thread when the profile says so.
  template <class F>
  void Deliver(F raise) const;
  void ShowFullscreen(Format format, std::string_view adUnitId, std::string_view placement);
  void FailDisplay(Format format, const std::string& adUnitId, int code, std::string message,
                   const platform::AdInfo& info);
  void PayFullscreenRevenue(Format format, const std::string& adUnitId,
                            const platform::AdInfo& info);
  void FinishShow(Format format, const std::string& adUnitId, const platform::AdInfo& info);
  void SetExtra(Format format, std::string_view adUnitId, std::string_view key,
                std::string_view value);
  void PayBannerRevenue(const std::string& adUnitId, Unit& unit);
  double NextUnit();  // uniform in [0, 1)

  double Setting(std::optional<double> scripted, std::string_view key, double fallback) const;
  double Revenue(Format format) const;
  platform::AdInfo InfoFor(Format format, const std::string& adUnitId) const;
  /// Runs `answer` after `seconds` unless the sandbox was reset in between.
  template <class F>
  void Later(double seconds, F answer);

  std::map<UnitKey, Unit, std::less<>> units_;
  std::uint64_t generator_ = 0;
  std::uint64_t epoch_ = 0;
  std::size_t keyLength_ = 0;
  bool initialized_ = false;
  bool initializing_ = false;
  bool fullscreenShowing_ = false;
  bool hasUserConsent_ = false;
  bool doNotSell_ = false;
  bool ageRestricted_ = false;

  int failLoads_ = 0;
  int failLoadCode_ = 0;
  int failShows_ = 0;
  int failShowCode_ = 0;
  int closeEarly_ = 0;
  int rewardsPerShow_ = 1;
  bool neverAnswer_ = false;
  int debuggerShows_ = 0;
  bool playerCloses_ = false;
  std::optional<ShownAd> shown_;
  std::optional<RewardOrder> rewardOrder_;
  std::optional<double> fillRate_, initLatency_, loadLatency_, showLatency_, viewTime_;
};

/// Makes the sandbox the installed ad-mediation SDK, freshly reset.
void InstallMediationSandbox();
/// Resets the sandbox to a fresh process (ad units, handlers, flags, scripts).
void ResetMediationSandbox();

}  // namespace sandbox
