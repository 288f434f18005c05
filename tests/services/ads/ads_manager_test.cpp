/*
 * Exercises the AdsManager facade against the sandbox SDKs and judges it by the log entries, the
 * SDK call records and DebugState. Initialize starts a creation pass that makes the ad wrappers
 * step by step and raises OnInitialized at its end; the later tests then show, disable or reset
 * what the pass made. The manager's state is process-wide, so a test that needs another pass calls
 * ResetProcessState first, and the fixture does so after every test. Settings are changed through
 * Ads() before the call that reads them. With the fixture's delay of zero the wrappers exist as
 * soon as Initialize returns; a longer delay needs frames to run.
 */
#include "services/ads/ads_manager.h"

#include <array>
#include <functional>
#include <optional>

#include "services/ads/interstitial.h"
#include "services/ads/rewarded.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdInitializationOrder;
using Orvane::AdsManager;
using Orvane::AdType;

class AdsManagerTest : public AdsTest {};

TEST_F(AdsManagerTest, CreationPassSpacesWrappersByTheDelay) {
  Ads().adInitializationDelay = 2.0f;
  // With the in-game step off, PlayOn is the last step, so the last gap measured below runs from
  // PlayOn to OnInitialized.
  Ads().initializeInGameAdOnStart = false;
  std::optional<double> initializedAt;
  AdsManager::OnInitialized.Add(
      platform::Delegate<>::From([&] { initializedAt = platform::Time::timeAsDouble(); }));

  AdsManager::Initialize();
  // The caller gets control back at the first wait, with only the banner made.
  EXPECT_EQ(Count("CreateBanner"), 1u);
  EXPECT_EQ(Count("LoadInterstitial"), 0u);
  RunUntil([&] { return initializedAt.has_value(); });

  // Holds the log times of the four steps plus the time of the event. With a delay of 2 s they
  // come to about 0, 2, 4, 6 and 8 s, so the pass also waits after its last step before it raises
  // OnInitialized.
  std::vector<double> times;
  for (const char* step : {"First Ad type: CreateBanner", "Second Ad Type: CreateInterstitial",
                           "Third Ad Type: CreateRewarded", "Creating PlayOn"}) {
    auto entries = Logged(step);
    ASSERT_EQ(entries.size(), 1u) << step;
    times.push_back(entries[0].time);
  }
  times.push_back(*initializedAt);
  EXPECT_EQ(times[0], 0.0);
  for (std::size_t i = 1; i < times.size(); ++i) {
    // A wait can't end early, apart from rounding, but it may end up to two frames late because
    // the pass only moves on when a frame runs.
    EXPECT_GE(times[i] - times[i - 1], 2.0 - 1e-6) << "step " << i;
    EXPECT_LT(times[i] - times[i - 1], 2.0 + 2 * kFrame) << "step " << i;
  }
  // The first load goes out in the same frame as the creation step, so a wrapper needs no further
  // call to start loading.
  EXPECT_NEAR(Records("LoadInterstitial").at(0).time, times[1], 1e-9);
  EXPECT_NEAR(Records("LoadRewardedAd").at(0).time, times[2], 1e-9);
  // The pass empties the event after raising it, so a handler runs for one pass and has to be
  // added again for another.
  EXPECT_TRUE(AdsManager::OnInitialized.Empty());
}

// Runs one pass for each of the six orders and compares the logged steps. The delay is zero, so
// the whole sequence is in the log when Initialize returns and no frames are needed.
TEST_F(AdsManagerTest, OrderValuesPickTheCreationSequence) {
  struct Case {
    AdInitializationOrder order;
    std::array<const char*, 3> steps;
  };
  const Case cases[] = {
      {AdInitializationOrder::Inter_Reward_Banner,
       {"CreateInterstitial", "CreateRewarded", "CreateBanner"}},
      {AdInitializationOrder::Inter_Banner_Reward,
       {"CreateInterstitial", "CreateBanner", "CreateRewarded"}},
      {AdInitializationOrder::Reward_Inter_Banner,
       {"CreateRewarded", "CreateInterstitial", "CreateBanner"}},
      {AdInitializationOrder::Reward_Banner_Inter,
       {"CreateRewarded", "CreateBanner", "CreateInterstitial"}},
      {AdInitializationOrder::Banner_Inter_Reward,
       {"CreateBanner", "CreateInterstitial", "CreateRewarded"}},
      {AdInitializationOrder::Banner_Reward_Inter,
       {"CreateBanner", "CreateRewarded", "CreateInterstitial"}},
  };
  // The prefixes are matched exactly as logged, including the small "t" in the first one.
  const std::array<const char*, 3> prefixes{
      "First Ad type: ", "Second Ad Type: ", "Third Ad Type: "};
  for (const Case& c : cases) {
    // Without the reset the second round's Initialize would only warn, and no steps would be
    // logged. The log is cleared too, since each round expects exactly three entries.
    AdsManager::ResetProcessState();
    log_.entries.clear();
    Ads().adInitializationOrder = c.order;
    AdsManager::Initialize();
    std::vector<std::string> seen;
    // Cutting each message at its prefix drops the log tag in front, so the rest can be compared
    // whole, for example "First Ad type: CreateBanner".
    for (const std::string& m : Messages())
      for (const char* prefix : prefixes)
        if (m.find(prefix) != std::string::npos) seen.push_back(m.substr(m.find(prefix)));
    ASSERT_EQ(seen.size(), 3u) << Orvane::AdInitializationOrderName(c.order);
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(seen[i], std::string(prefixes[i]) + c.steps[i])
          << Orvane::AdInitializationOrderName(c.order);
  }
}

TEST_F(AdsManagerTest, UndecodableOrderEndsThePassWithAnError) {
  // Banner, Interstitial, then a third group of 7, which decodes to a fourth step.
  Ads().adInitializationOrder = static_cast<AdInitializationOrder>((1 << 6) | (2 << 3) | 7);
  int raised = 0;
  AdsManager::OnInitialized.Add(platform::Delegate<>::From([&] { ++raised; }));

  AdsManager::Initialize();
  // Gives a pass that carried on after the error some frames in which to raise OnInitialized or
  // reach PlayOn, which the checks below would notice.
  RunFor(0.1);

  std::vector<std::string> exceptions;
  for (const auto& e : log_.entries)
    if (e.type == platform::LogType::Exception) exceptions.push_back(e.message);
  // The failure doesn't reach the caller of Initialize; it appears as a single Exception entry in
  // the log.
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("array::at"), std::string::npos) << exceptions[0];
  EXPECT_EQ(raised, 0);
  // The event was never raised, so its handler is still there, and the wrappers made before the
  // bad step stay in place.
  EXPECT_EQ(AdsManager::OnInitialized.Count(), 1u);
  auto state = AdsManager::DebugState();
  EXPECT_TRUE(state["wrappers"]["banner"]);
  EXPECT_TRUE(state["wrappers"]["interstitial"]);
  EXPECT_FALSE(state["wrappers"]["rewarded"]);
  EXPECT_TRUE(Logged("Creating PlayOn").empty());
}

// A wait follows only a step that created something. With every unit and key empty, the pass
// reaches OnInitialized inside the Initialize call although the delay is 2 s.
TEST_F(AdsManagerTest, EmptyUnitsSkipWithoutWaiting) {
  Ads().adInitializationDelay = 2.0f;
  Ads().AOS_IS_AdUnitID.clear();
  Ads().AOS_RV_AdUnitID.clear();
  Ads().AOS_BN_AdUnitID.clear();
  Ads().AOS_PlayOnApiKey.clear();
  Ads().AOS_InGameAdApiKey.clear();
  bool raised = false;
  AdsManager::OnInitialized.Add(platform::Delegate<>::From([&] { raised = true; }));

  AdsManager::Initialize();

  EXPECT_TRUE(raised);
  for (const char* skip : {"Skipping banner initialization", "Skipping intersitial initialization",
                           "Skipping rewarded initialization",
                           "PlayOn Api Key is empty! Skipping PlayOn initialization"})
    EXPECT_EQ(Logged(skip).size(), 1u) << skip;
  // Skipped steps make no SDK call at all, so the recorder, cleared in SetUp, has to stay empty.
  EXPECT_TRUE(sandbox::SdkRecorder::All().empty());
}

// When Initialize was called before PrepareManager, PrepareManager runs the creation pass again.
// The wrappers from the first pass are kept with a warning, while header bidding is set up a
// second time.
TEST_F(AdsManagerTest, EarlyInitializeGetsASecondPassFromPrepare) {
  Ads().adInitializationDelay = 2.0f;
  Ads().AOS_HB_AppID = "hb-app";
  AdsManager::Initialize();
  // Waits for the last creation step, so every wrapper exists before the second pass starts.
  RunUntil([&] { return !Logged("Creating InGameAd").empty(); });

  // No frame runs between adding this handler and the check, so only the pass started by
  // PrepareManager can raise the event.
  bool raised = false;
  AdsManager::OnInitialized.Add(platform::Delegate<>::From([&] { raised = true; }));
  AdsManager::PrepareManager();

  // No step creates anything, so the whole pass runs inside the call.
  EXPECT_TRUE(raised);
  EXPECT_EQ(Count("Initialize", "bidding"), 2u);
  for (const char* warning :
       {"Banner is already initialized!", "Interstitial is already initialized!!",
        "Rewarded is already initialized!", "PlayOn is already initialized!"})
    EXPECT_EQ(Logged(warning).size(), 1u) << warning;
  // Unlike the other steps, the in-game step logs its creation line in both passes and has no
  // warning in the list above.
  EXPECT_EQ(Logged("Creating InGameAd").size(), 2u);
  EXPECT_EQ(Count("SetMediationNetwork", "bidding"), 2u);
  EXPECT_EQ(Records("SetMediationNetwork", "bidding").at(0).args["network"], 5);
}

// PrepareManager starts a pass only if Initialize was called earlier. Here it just logs, leaves
// the request flag false and touches no SDK.
TEST_F(AdsManagerTest, PrepareWithoutRequestRunsNoPass) {
  AdsManager::PrepareManager();
  EXPECT_EQ(Logged("Preparing Ads Manager").size(), 1u);
  EXPECT_FALSE(AdsManager::DebugState()["isInitializeRequested"]);
  EXPECT_TRUE(sandbox::SdkRecorder::All().empty());
}

// The first call fixes the set of active types. A second call doesn't merge its types in, so
// Banner stays inactive and no banner is created.
TEST_F(AdsManagerTest, SecondInitializeOnlyWarns) {
  AdsManager::Initialize(AdType::Interstitial | AdType::Rewarded);
  AdsManager::Initialize(AdType::Banner);
  EXPECT_EQ(Logged("AdsManager is already initializing or initialized!").size(), 1u);
  EXPECT_EQ(Logged("Initializing AdsManager..").size(), 1u);
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Banner));
  EXPECT_TRUE(AdsManager::IsAdTypeActive(AdType::Interstitial | AdType::Rewarded));
  EXPECT_EQ(Count("CreateBanner"), 0u);
}

// A pass that finds no settings ends without raising OnInitialized, and the handler is kept.
TEST_F(AdsManagerTest, PassWithoutSettingsKeepsOnInitialized) {
  // Deleting the file is not enough: the resource cache and the loaded settings are dropped as
  // well, so that no earlier copy can stand in for it.
  std::filesystem::remove(root_ / "resources" / "ZelkitSettings.json");
  platform::Resources::ClearCache();
  Orvane::ZelkitSettings::ResetProcessState();
  AdsManager::OnInitialized.Add(platform::Delegate<>::From([] {}));

  AdsManager::Initialize();

  EXPECT_EQ(AdsManager::OnInitialized.Count(), 1u);
  EXPECT_TRUE(sandbox::SdkRecorder::All().empty());
}

// Calls each facade method before any wrapper exists. Each must return zero or false and log
// exactly one Info line that names the call and the ad unit concerned.
TEST_F(AdsManagerTest, FacadeCallsWithoutWrappersLogAndFail) {
  struct Case {
    const char* call;
    // Results are widened to double so that bool and time results fit one table. The calls that
    // return nothing yield 0.0 themselves, so for them only the log line is a real check.
    std::function<double()> run;
    const char* message;
  };
  const std::string inter = " - AD UNIT ID: inter-unit";
  const std::string rewarded = " - AD UNIT ID: rewarded-unit";
  const std::string banner = " - AD UNIT ID: banner-unit";
  const std::string playOn = " - PlayOn API Key: ";
  const Case cases[] = {
      {"IsInterstitialReady", [] { return double(AdsManager::IsInterstitialReady()); },
       "IsInterstitialReady is called but interstitial ad is not created or has been destroyed"},
      {"GetTimeUntilNextInterstitial", [] { return AdsManager::GetTimeUntilNextInterstitial(); },
       "GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been "
       "destroyed"},
      {"ShowInterstitial", [] { return double(AdsManager::ShowInterstitial()); },
       "ShowInterstitial is called but interstitial ad is not created or has been destroyed"},
      {"IsRewardedReady", [] { return double(AdsManager::IsRewardedReady()); },
       "IsRewardedReady is called but rewarded ad is not created or has been destroyed"},
      {"ShowRewarded", [] { return double(AdsManager::ShowRewarded([] {})); },
       "ShowRewarded is called but rewarded ad is not created or has been destroyed!"},
      {"IsBannerDisplayed", [] { return double(AdsManager::IsBannerDisplayed()); },
       "IsBannerDisplayed is called but banner ad is not created or has been destroyed"},
      {"IsBannerReady", [] { return double(AdsManager::IsBannerReady()); },
       "IsBannerReady is called but banner ad is not created or has been destroyed"},
      {"ShowBanner",
       [] {
         AdsManager::ShowBanner();
         return 0.0;
       },
       "ShowBanner is called but banner ad is not created or has been destroyed"},
      {"HideBanner",
       [] {
         AdsManager::HideBanner();
         return 0.0;
       },
       "HideBanner is called but banner ad is not created or has been destroyed"},
      {"ShowPlayOn", [] { return double(AdsManager::ShowPlayOn()); },
       "ShowPlayOn is called but PlayOn is not created or has been destroyed"},
      {"HidePlayOn",
       [] {
         AdsManager::HidePlayOn();
         return 0.0;
       },
       "HidePlayOn is called but PlayOn is not created or has been destroyed"},
      {"IsPlayOnReady", [] { return double(AdsManager::IsPlayOnReady()); },
       "IsPlayOnReady is called but PlayOn is not created or has been destroyed"},
  };
  for (const Case& c : cases) {
    // Cleared before each call so that the size check below counts the lines of this call alone.
    log_.entries.clear();
    EXPECT_EQ(c.run(), 0.0) << c.call;
    ASSERT_EQ(log_.entries.size(), 1u) << c.call;
    const std::string& line = log_.entries[0].message;
    EXPECT_EQ(log_.entries[0].type, platform::LogType::Info) << c.call;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // What follows the prefix is the unit suffix, checked separately below.
    EXPECT_EQ(line.rfind(std::string("[ZELKIT][INFO] ") + c.message, 0), 0u) << line;
    const std::string rest =
        line.substr(std::string("[ZELKIT][INFO] ").size() + std::string(c.message).size());
    const std::string call = c.call;
    // The call's name decides the suffix. The interstitial calls are the ones left for the last
    // branch.
    if (call.find("PlayOn") != std::string::npos) {
      EXPECT_EQ(rest.rfind(playOn, 0), 0u) << line;
      // The PlayOn line ends with something derived from the API key, so the test only demands
      // that the full key never appears in the log.
      EXPECT_EQ(rest.find("playon-key-0123456789abcdef"), std::string::npos) << line;
    } else if (call.find("Banner") != std::string::npos) {
      EXPECT_EQ(rest, banner);
    } else if (call.find("Rewarded") != std::string::npos) {
      EXPECT_EQ(rest, rewarded);
    } else {
      EXPECT_EQ(rest, inter);
    }
  }

  // These calls stay silent without a wrapper. Disabling has no effect either: all types are still
  // active afterwards, which is why a later pass can still create them.
  log_.entries.clear();
  EXPECT_FALSE(AdsManager::LinkLogoToRect(0, nullptr, nullptr));
  AdsManager::DisableAdType(AdType::All);
  AdsManager::DisableBanner();
  AdsManager::DisableInterstitial();
  AdsManager::DisableRewarded();
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_TRUE(AdsManager::IsAdTypeActive(AdType::All));
  EXPECT_TRUE(sandbox::SdkRecorder::All().empty());
}

// ShowBanner and HideBanner still leave a trace without a banner: they store the wish in
// showBannerOnLoad, and creation follows it. The banner counts as ready in both cases, even when
// it is hidden.
TEST_F(AdsManagerTest, BannerCallsBeforeCreationDecideItsFirstShow) {
  for (bool show : {true, false}) {
    // Each round needs a fresh manager, or Initialize would only warn, and a fresh mediation
    // sandbox, which then has to be marked as started again before the wrappers are made.
    AdsManager::ResetProcessState();
    sandbox::ResetMediationSandbox();
    Sdk().SetStarted();
    if (show)
      AdsManager::ShowBanner();
    else
      AdsManager::HideBanner();
    EXPECT_EQ(Ads().showBannerOnLoad, show);

    AdsManager::Initialize();
    EXPECT_EQ(Sdk().IsBannerVisible("banner-unit"), show);
    EXPECT_EQ(AdsManager::IsBannerDisplayed(), show);
    EXPECT_TRUE(AdsManager::IsBannerReady());
  }
}

TEST_F(AdsManagerTest, ShowRewardedWithoutCallbackShowsNothing) {
  AdsManager::Initialize();
  // Waiting until the ad is ready leaves the missing callback as the only reason for the refusal.
  RunUntil([] { return AdsManager::IsRewardedReady(); });
  EXPECT_FALSE(AdsManager::ShowRewarded(nullptr));
  EXPECT_EQ(Logged("[ZELKIT][WARN] Rewarding callback is not set properly!").size(), 1u);
  EXPECT_EQ(Count("ShowRewardedAd"), 0u);
}

// Disposal follows a fixed order, banner, rewarded, interstitial, which differs from the order of
// creation. PlayOn and the in-game ad are not covered by AdType, so they survive even AdType::All.
TEST_F(AdsManagerTest, DisableAdTypeDisposesBannerRewardedInterstitial) {
  AdsManager::Initialize();
  log_.entries.clear();
  AdsManager::DisableAdType(AdType::All);

  std::vector<std::string> disposed;
  for (const std::string& m : Messages())
    if (m.find("Disposing") != std::string::npos) disposed.push_back(m);
  EXPECT_EQ(disposed, (std::vector<std::string>{"[ZELKIT][INFO] Disposing Banner Ad",
                                                "[ZELKIT][INFO] Disposing Rewarded Ad",
                                                "[ZELKIT][INFO] Disposing Interstitial Ad"}));
  for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::Rewarded})
    EXPECT_FALSE(AdsManager::IsAdTypeActive(t));
  EXPECT_EQ(Count("DestroyBanner"), 1u);
  EXPECT_EQ(AdsManager::DebugState()["wrappers"], (nlohmann::json{{"banner", false},
                                                                  {"interstitial", false},
                                                                  {"rewarded", false},
                                                                  {"playOn", true},
                                                                  {"inGameAd", true}}));
}

// IsAdTypeActive answers true only if every type in the mask is active. One disabled type
// therefore makes All false, while Banner and Rewarded together still count as active.
TEST_F(AdsManagerTest, OneDisabledTypeMakesAllInactive) {
  AdsManager::Initialize();
  AdsManager::DisableInterstitial();
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::All));
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Interstitial));
  EXPECT_TRUE(AdsManager::IsAdTypeActive(AdType::Banner | AdType::Rewarded));
}

// Disabling acts on wrappers that exist. Called before Initialize it is not remembered, and the
// pass creates all three types.
TEST_F(AdsManagerTest, DisableBeforeCreationLeavesTypesToCreate) {
  AdsManager::DisableAdType(AdType::All);
  AdsManager::Initialize();
  auto wrappers = AdsManager::DebugState()["wrappers"];
  EXPECT_TRUE(wrappers["banner"]);
  EXPECT_TRUE(wrappers["interstitial"]);
  EXPECT_TRUE(wrappers["rewarded"]);
}

TEST_F(AdsManagerTest, RewardedLoadsRaiseOnRewardedAdLoadedUntilDisabled) {
  int loaded = 0;
  AdsManager::OnRewardedAdLoaded.Add(platform::Delegate<>::From([&] {
    // The wrapper's own handler ran first and reset its counter.
    EXPECT_EQ(AdsManager::DebugState()["rewarded"]["retryAttempt"], 0);
    ++loaded;
  }));
  Sdk().FailNextLoads(1);
  AdsManager::Initialize();
  RunUntil([] { return AdsManager::IsRewardedReady(); });
  EXPECT_EQ(loaded, 1);

  ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
  RunUntil([&] { return loaded == 2; });  // the reload after the close

  // From here the ad is driven through the SDK directly, to prove that the disposed wrapper no
  // longer listens.
  AdsManager::DisableRewarded();
  Sdk().ShowRewardedAd("rewarded-unit", "", "");
  // Covers the whole show, 0.1 s to open and 5 s of viewing, so that a wrapper still listening
  // would start its own reload on the close.
  RunFor(6.0);
  Sdk().LoadRewardedAd("rewarded-unit");
  RunFor(2.0);
  // The SDK reports three loads: the first, the reload after the close and the direct one. The
  // game's handler has seen only two, as the last came after DisableRewarded.
  EXPECT_EQ(Count("OnRewardedAdLoadedEvent"), 3u);
  EXPECT_EQ(loaded, 2);
}

TEST_F(AdsManagerTest, HandlersMayDisableEveryTypeWhileTheSdkStillDeliversTheEvent) {
  // The wrapper made first handles a shared SDK event first, so disabling every type from the
  // game's handler leaves handlers of a wrapper just disposed in the event being delivered.
  enum class From { AfterInterstitial, AfterRewarded, RewardCallback };
  struct Case {
    const char* name;
    AdInitializationOrder order;
    From from;
  };
  // The order puts the wrapper whose event is used ahead of the other fullscreen wrapper. In the
  // first case the interstitial comes before the rewarded ad, so the rewarded wrapper is disposed
  // while its handler is still due.
  const Case cases[] = {
      {"interstitial closed", AdInitializationOrder::Banner_Inter_Reward, From::AfterInterstitial},
      {"rewarded closed", AdInitializationOrder::Reward_Inter_Banner, From::AfterRewarded},
      {"reward granted", AdInitializationOrder::Reward_Inter_Banner, From::RewardCallback},
  };
  const std::function<void()> disableAll = [] { AdsManager::DisableAdType(AdType::All); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsManager::ResetProcessState();
    sandbox::ResetMediationSandbox();
    Sdk().SetStarted();
    Ads().adInitializationOrder = c.order;
    Ads().interstitialInterval = 0.0f;
    if (c.from == From::AfterInterstitial)
      AdsManager::OnAfterInterstitial.Add(platform::Delegate<>::From(disableAll));
    if (c.from == From::AfterRewarded)
      AdsManager::OnAfterRewarded.Add(platform::Delegate<>::From(disableAll));
    AdsManager::Initialize();
    RunUntil([] { return AdsManager::IsInterstitialReady() && AdsManager::IsRewardedReady(); });

    if (c.from == From::AfterInterstitial)
      ASSERT_TRUE(AdsManager::ShowInterstitial());
    else
      ASSERT_TRUE(AdsManager::ShowRewarded(c.from == From::RewardCallback ? disableAll : [] {}));
    RunUntil([] { return !AdsManager::IsAdTypeActive(AdType::Interstitial); });
    // Lets the SDK finish delivering the event and any that follow, so that a call into a disposed
    // wrapper would show up inside this round.
    RunFor(0.5);
    EXPECT_EQ(AdsManager::DebugState()["wrappers"]["interstitial"], false);
    EXPECT_EQ(AdsManager::DebugState()["wrappers"]["rewarded"], false);
    EXPECT_EQ(AdsManager::DebugState()["wrappers"]["banner"], false);
  }
}

// Comparing addresses shows that the manager's events are the very objects the wrapper classes
// own, not copies. They don't belong to one wrapper, so handlers can be added early and outlive
// disposal.
TEST_F(AdsManagerTest, ForwardedEventsAreTheTypeWideEvents) {
  EXPECT_EQ(&AdsManager::OnBeforeInterstitial, &Orvane::Interstitial::OnBeforeShow);
  EXPECT_EQ(&AdsManager::OnAfterInterstitial, &Orvane::Interstitial::OnAfterShow);
  EXPECT_EQ(&AdsManager::OnBeforeRewarded, &Orvane::Rewarded::OnBeforeShow);
  EXPECT_EQ(&AdsManager::OnAfterRewarded, &Orvane::Rewarded::OnAfterShow);

  // Subscribed before any wrapper exists, kept when it is disposed.
  AdsManager::OnAfterInterstitial.Add(platform::Delegate<>::From([] {}));
  AdsManager::Initialize();
  AdsManager::DisableInterstitial();
  EXPECT_EQ(AdsManager::OnAfterInterstitial.Count(), 1u);
}

// InitializeInGameAd returns false only when it refuses a second start, with a different warning
// depending on who made the first one. A missing key counts as a skip, not a refusal, and so
// returns true.
TEST_F(AdsManagerTest, InGameAdStartsOnceFromThePassOrTheGame) {
  // Started by the pass: the game's own start is refused.
  AdsManager::Initialize();
  EXPECT_TRUE(AdsManager::DebugState()["wrappers"]["inGameAd"]);
  EXPECT_FALSE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_EQ(Logged("[ZELKIT][WARN] InGameAd is initialized by AdsManager on start").size(), 1u);

  // Left to the game: the first start succeeds, the second is refused.
  AdsManager::ResetProcessState();
  Ads().initializeInGameAdOnStart = false;
  AdsManager::Initialize();
  EXPECT_FALSE(AdsManager::DebugState()["wrappers"]["inGameAd"]);
  EXPECT_TRUE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_TRUE(AdsManager::DebugState()["wrappers"]["inGameAd"]);
  EXPECT_FALSE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_EQ(Logged("[ZELKIT][WARN] InGameAd is already initialized!").size(), 1u);

  // Without a key every start only logs the skip and still answers true.
  AdsManager::ResetProcessState();
  Ads().AOS_InGameAdApiKey.clear();
  log_.entries.clear();
  EXPECT_TRUE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_TRUE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_EQ(Logged("InGameAd API Key is empty! Skipping InGameAd initialization").size(), 2u);
  // The skipped starts leave no wrapper behind, which is why the second call logs the skip again
  // instead of the "already initialized" warning.
  EXPECT_FALSE(AdsManager::DebugState()["wrappers"]["inGameAd"]);
}

// A null camera is logged as an error and not passed on. Setting a real one needs no running
// in-game ad, and the log names it after its game object.
TEST_F(AdsManagerTest, MissingCameraIsRefused) {
  AdsManager::ChangeInGameAdCamera(nullptr);
  EXPECT_EQ(Logged("[ZELKIT][ERROR] Cannot set a missing camera").size(), 1u);
  platform::GameObject& object = platform::GameObject::Create("Main Camera");
  AdsManager::ChangeInGameAdCamera(&object.AddComponent<platform::Camera>());
  EXPECT_EQ(Logged("[ZELKIT][INFO] Main Camera is set as the InGameAd main camera").size(), 1u);
}

TEST_F(AdsManagerTest, ResetReturnsToAFreshProcess) {
  AdsManager::OnInitialized.Add(platform::Delegate<>::From([] {}));
  AdsManager::OnAfterRewarded.Add(platform::Delegate<>::From([] {}));
  Ads().adInitializationDelay = 2.0f;
  // The pass makes the rewarded wrapper and is then inside its 2 s wait, so the reset hits a pass
  // that is still running.
  AdsManager::Initialize(AdType::Rewarded);
  AdsManager::ResetProcessState();

  // The value 7 is the mask of all three types, 1 + 2 + 4, so the reset also undoes the narrowing
  // to Rewarded.
  EXPECT_EQ(AdsManager::DebugState(), (nlohmann::json{{"isInitializeRequested", false},
                                                      {"activeAdTypes", 7},
                                                      {"wrappers",
                                                       {{"banner", false},
                                                        {"interstitial", false},
                                                        {"rewarded", false},
                                                        {"playOn", false},
                                                        {"inGameAd", false}}},
                                                      {"interstitial", nullptr},
                                                      {"rewarded", nullptr},
                                                      {"banner", nullptr},
                                                      {"playOn", nullptr},
                                                      {"inGameAd", nullptr}}));
  EXPECT_TRUE(AdsManager::OnInitialized.Empty());
  EXPECT_TRUE(AdsManager::OnAfterRewarded.Empty());
  // The stopped pass creates nothing more.
  RunFor(8.0);
  EXPECT_TRUE(Logged("Creating PlayOn").empty());
  log_.entries.clear();
  // A new Initialize is accepted without the warning, which shows that the earlier request was
  // forgotten.
  AdsManager::Initialize();
  EXPECT_TRUE(Logged("already initializing").empty());
}

}  // namespace
}  // namespace adstest
