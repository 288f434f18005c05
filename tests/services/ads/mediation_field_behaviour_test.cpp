// The ways the sandbox mediation SDK behaves like the SDKs a publisher ships with: nothing before
// its start, banner refreshes, revenue timing, answers from another thread, expiring ads, the
// app paused under a full-screen ad, and every scripted fault reachable from a profile.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/config_error.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "services/ads/ads_manager.h"
#include "tests/platform/probe_components.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using nlohmann::json;
using Orvane::AdsManager;
using Orvane::AdType;

// The records of `sdk` whose names are in `names`, in order.
std::vector<std::string> Sequence(const std::vector<std::string>& names) {
  // The outer loop walks the records, so the result keeps their order and repeats, whatever the
  // order of the names. Records with other names are skipped. A name listed twice would be added
  // twice for each match.
  std::vector<std::string> out;
  for (const auto& r : sandbox::SdkRecorder::All())
    for (const auto& n : names)
      if (r.name == n) out.push_back(n);
  return out;
}

// Most tests here call the SDK directly instead of going through AdsManager, so each one picks its
// own sandbox profile first and sets its listeners afterwards.
class MediationFieldTest : public AdsTest {
 protected:
  // The fixture's profile with `mediation` members added, in a fresh process of the sandbox.
  static void UseProfile(const json& mediation, bool started = true) {
    // These defaults fix the time windows used below: a load answers after 1 s, so RunFor(1.5)
    // covers it, and a show is displayed after 0.1 s and closes 5 s later, so RunFor(6.0) covers
    // it to the end.
    json profile = {{"mediation", {{"loadLatency", 1.0}, {"showLatency", 0.1}, {"viewTime", 5.0}}}};
    // A member given by the test replaces the default of the same name, as the zero latencies do.
    for (const auto& [key, value] : mediation.items()) profile["mediation"][key] = value;
    // The profile is in place before the sandbox is reset, and the recorder is cleared last, so
    // counts in the test start from zero. With started false, the test has to start the SDK
    // itself.
    sandbox::SandboxProfile::Set(profile);
    sandbox::ResetMediationSandbox();
    if (started) Sdk().SetStarted();
    sandbox::SdkRecorder::Clear();
  }
  // Holds a bare pointer, so the counter must outlive every raise of the event it is added to.
  static platform::Delegate<std::string, platform::AdInfo> CountInto(int* n) {
    return platform::Delegate<std::string, platform::AdInfo>::From(
        [n](std::string, platform::AdInfo) { ++*n; });
  }
};

TEST_F(MediationFieldTest, NothingIsServedBeforeTheStartCompletes) {
  UseProfile({{"initLatency", 2.0}}, false);
  std::vector<int> codes;
  Sdk().OnBannerAdLoadFailedEvent.Add(platform::Delegate<std::string, platform::ErrorInfo>::From(
      [&](std::string, platform::ErrorInfo e) { codes.push_back(e.code); }));
  Sdk().SetSdkKey("key-0123456789");
  Sdk().InitializeSdk();
  Sdk().CreateBanner("banner-unit", platform::BannerPosition::BottomCenter);
  Sdk().ShowBanner("banner-unit");
  // Still before the start at 2 s: the banner request is answered with an error instead of being
  // kept for later.
  RunFor(1.5);
  EXPECT_EQ(codes, std::vector<int>{static_cast<int>(platform::ErrorCode::SdkNotInitialized)});
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 0u);
  RunFor(1.0);  // started at 2 s
  // Only the creation is repeated. The ShowBanner call made before the start still counts, since
  // the banner earns revenue as soon as it has loaded, about 3.5 s into the test.
  Sdk().CreateBanner("banner-unit", platform::BannerPosition::BottomCenter);
  RunFor(1.5);
  EXPECT_EQ(Count("OnBannerAdLoadedEvent"), 1u);
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 1u);
  EXPECT_GT(Records("OnBannerAdRevenuePaidEvent")[0].time,
            Records("OnSdkInitializedEvent")[0].time);
}

// Start, load and show follow one pattern: no event right after the call, exactly one after a
// single frame. A caller can therefore finish its own work after the call before any answer
// arrives, even with every latency at zero.
TEST_F(MediationFieldTest, ZeroLatencyAnswersInTheNextFrameNeverInTheCall) {
  UseProfile({{"initLatency", 0.0}, {"loadLatency", 0.0}, {"showLatency", 0.0}}, false);
  Sdk().SetSdkKey("key-0123456789");
  Sdk().InitializeSdk();
  EXPECT_EQ(Count("OnSdkInitializedEvent"), 0u);
  testing_support::RunFrames(1);
  EXPECT_EQ(Count("OnSdkInitializedEvent"), 1u);
  Sdk().LoadInterstitial("inter-unit");
  EXPECT_EQ(Count("OnInterstitialLoadedEvent"), 0u);
  testing_support::RunFrames(1);
  EXPECT_EQ(Count("OnInterstitialLoadedEvent"), 1u);
  Sdk().ShowInterstitial("inter-unit", "", "");
  EXPECT_EQ(Count("OnInterstitialDisplayedEvent"), 0u);
  testing_support::RunFrames(1);
  EXPECT_EQ(Count("OnInterstitialDisplayedEvent"), 1u);
}

TEST_F(MediationFieldTest, AShownBannerRefreshesAndPaysOncePerCreative) {
  UseProfile({{"bannerRefresh", 10.0}});
  Sdk().CreateBanner("banner-unit", platform::BannerPosition::BottomCenter);
  Sdk().ShowBanner("banner-unit");
  RunFor(1.5);
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 1u);
  // The 10 s count from the end of each load: loaded at 1, refreshed at 11, loaded at 12,
  // refreshed at 22, loaded at 23. The window ends at 23.5 s, so two refreshed creatives add two
  // payments to the first one.
  RunFor(22.0);  // refreshed at 11 and 22 s, each loaded a second later
  EXPECT_EQ(Count("BannerRefresh"), 2u);
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 3u);

  // Hidden: no refresh; shown again: the creative already paid for pays nothing.
  Sdk().HideBanner("banner-unit");
  RunFor(30.0);
  EXPECT_EQ(Count("BannerRefresh"), 2u);
  // Toggling within one frame checks two things: a creative already paid for stays paid, and the
  // repeated shows do not leave two refresh timers running, which would break the count of three
  // refreshes below.
  Sdk().ShowBanner("banner-unit");
  Sdk().HideBanner("banner-unit");
  Sdk().ShowBanner("banner-unit");
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 3u);
  // Ten seconds to the refresh and one to its load make 11, so the window holds exactly one more
  // refresh and one more payment.
  RunFor(11.5);  // the refresh runs again from the show
  EXPECT_EQ(Count("BannerRefresh"), 3u);
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 4u);
}

TEST_F(MediationFieldTest, ARefreshFailureMakesTheBannerWrapperCreateItAgain) {
  UseProfile({{"bannerRefresh", 10.0}});
  AdsManager::Initialize(AdType::Banner);
  RunFor(1.5);
  ASSERT_EQ(Count("OnBannerAdRevenuePaidEvent"), 1u);
  // Armed only after the first load has succeeded, so the failure hits the refresh. That load
  // starts at 11 s and fails at 12, and the window ends at 12.5, before the re-created banner has
  // loaded.
  Sdk().FailNextLoads(1);
  RunFor(11.0);
  EXPECT_EQ(Count("OnBannerAdLoadFailedEvent"), 1u);
  EXPECT_EQ(Count("CreateBanner"), 2u);
  RunFor(1.5);
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 2u) << "the re-created banner pays for itself";
}

TEST_F(MediationFieldTest, FullscreenRevenueComesWhereTheProfileSays) {
  struct Case {
    const char* timing;
    std::vector<std::string> order;
  };
  const std::string paid = "OnInterstitialAdRevenuePaidEvent",
                    shown = "OnInterstitialDisplayedEvent", hidden = "OnInterstitialHiddenEvent";
  // The same three events are expected in each case and only the place of the payment moves, so
  // comparing the recorded sequence is enough.
  const Case cases[] = {{"withDisplayed", {shown, paid, hidden}},
                        {"beforeDisplayed", {paid, shown, hidden}},
                        {"afterHidden", {shown, hidden, paid}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timing);
    UseProfile({{"revenueTiming", c.timing}});
    int paidEvents = 0;
    Sdk().OnInterstitialAdRevenuePaidEvent.Add(CountInto(&paidEvents));
    Sdk().LoadInterstitial("inter-unit");
    RunFor(1.5);
    Sdk().ShowInterstitial("inter-unit", "", "");
    // The ad closes about 5.1 s after the show, which leaves time for a payment that comes after
    // the close.
    RunFor(6.0);
    EXPECT_EQ(Sequence({paid, shown, hidden}), c.order);
    // The sequence above comes from the recorder; this count proves that a subscribed listener was
    // also called, and only once.
    EXPECT_EQ(paidEvents, 1);
  }
}

TEST_F(MediationFieldTest, AnswersFromAWorkerThreadReachListenersOnTheMainThreadNextFrame) {
  UseProfile({{"offMainThread", true}, {"rewardEventsPerShow", 3}});
  std::vector<std::thread::id> threads;
  std::vector<std::string> seen;
  // Notes the thread on which each listener runs, next to the event name, so order and thread can
  // be checked separately at the end.
  auto note = [&](const char* name) {
    threads.push_back(std::this_thread::get_id());
    seen.emplace_back(name);
  };
  Sdk().OnRewardedAdLoadedEvent.Add(platform::Delegate<std::string, platform::AdInfo>::From(
      [&](std::string, platform::AdInfo) { note("loaded"); }));
  Sdk().OnRewardedAdRevenuePaidEvent.Add(platform::Delegate<std::string, platform::AdInfo>::From(
      [&](std::string, platform::AdInfo) { note("paid"); }));
  Sdk().OnRewardedAdReceivedRewardEvent.Add(
      platform::Delegate<std::string, platform::Reward, platform::AdInfo>::From(
          [&](std::string, platform::Reward, platform::AdInfo) { note("reward"); }));
  Sdk().OnRewardedAdHiddenEvent.Add(platform::Delegate<std::string, platform::AdInfo>::From(
      [&](std::string, platform::AdInfo) { note("hidden"); }));
  Sdk().LoadRewardedAd("rewarded-unit");
  // The record is written when the SDK raises the event, while listeners get it a frame later.
  // Stopping on the record therefore lands between the two, where the listener must not have run
  // yet.
  RunUntil([&] { return Count("OnRewardedAdLoadedEvent") == 1; });
  EXPECT_TRUE(seen.empty()) << "a raise from another thread lands in a later frame";
  testing_support::RunFrames(1);
  ASSERT_EQ(seen, std::vector<std::string>{"loaded"});
  Sdk().ShowRewardedAd("rewarded-unit", "", "");
  RunFor(6.0);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"loaded", "paid", "reward", "reward", "reward", "hidden"}));
  // These ids were taken inside the listeners, so equality with the test's own thread shows that
  // the raises were handed over to it.
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MediationFieldTest, AnAdHeldPastItsExpiryFailsToDisplay) {
  UseProfile({{"adExpiry", 30.0}});
  std::vector<int> codes;
  Sdk().OnRewardedAdFailedToDisplayEvent.Add(
      platform::Delegate<std::string, platform::ErrorInfo, platform::AdInfo>::From(
          [&](std::string, platform::ErrorInfo e, platform::AdInfo) { codes.push_back(e.code); }));
  Sdk().LoadRewardedAd("rewarded-unit");
  RunFor(29.0);
  Sdk().ShowRewardedAd("rewarded-unit", "", "");  // loaded at 1 s: 28 s old
  RunFor(6.0);
  EXPECT_TRUE(codes.empty());
  // The first show used up its ad, so a new one is needed. Requested at 35 s, it loads at 36 and
  // is shown at 66.5, when it is 30.5 s old and over the limit of 30.
  Sdk().LoadRewardedAd("rewarded-unit");
  RunFor(31.5);
  EXPECT_TRUE(Sdk().IsRewardedAdReady("rewarded-unit")) << "an expired ad still looks ready";
  Sdk().ShowRewardedAd("rewarded-unit", "", "");
  RunFor(1.0);
  // Expiry is found out only by the show: readiness stayed true, and the display count below still
  // holds just the first ad.
  EXPECT_EQ(codes, std::vector<int>{static_cast<int>(platform::ErrorCode::AdExpired)});
  EXPECT_EQ(Count("OnRewardedAdDisplayedEvent"), 1u);
}

TEST_F(MediationFieldTest, AFullscreenAdPausesTheAppUntilItCloses) {
  for (bool pauses : {true, false}) {
    SCOPED_TRACE(pauses);
    UseProfile({{"pausesApp", pauses}});
    std::vector<std::string> journal;
    platform::GameObject& probe = platform::GameObject::Create("Probe");
    probe.AddComponent<testing_support::Recorder>(&journal, "app");
    // Lets the probe go through its first frames, so that clearing the journal removes its
    // start-up entries and leaves those of the ad.
    RunFor(0.1);
    journal.clear();
    Sdk().LoadInterstitial("inter-unit");
    RunFor(1.5);
    Sdk().ShowInterstitial("inter-unit", "", "");
    // The ad is up from 0.1 to about 5.1 s after the show. This check falls at 1 s and the next at
    // 6 s, so one is during the ad and the other after it.
    RunFor(1.0);
    EXPECT_EQ(platform::Application::isPaused(), pauses);
    RunFor(5.0);
    EXPECT_FALSE(platform::Application::isPaused());
    std::vector<std::string> notices;
    // The journal may hold other entries of the probe, so only the four focus and pause notices
    // are kept, in order. Closing undoes opening in reverse: paused last, resumed first.
    for (const auto& j : journal)
      if (j == "app.Blur" || j == "app.Pause" || j == "app.Resume" || j == "app.Focus")
        notices.push_back(j);
    EXPECT_EQ(notices, pauses ? (std::vector<std::string>{"app.Blur", "app.Pause", "app.Resume",
                                                          "app.Focus"})
                              : std::vector<std::string>{});
    platform::GameObject::Destroy(probe);
    RunFor(0.1);  // destroyed at the end of the frame, while its journal lives
  }
}

TEST_F(MediationFieldTest, EveryScriptedFaultCanComeFromTheProfile) {
  struct Case {
    const char* name;
    json mediation;
    std::size_t loadFailures, displayFailures, rewards, hidden;
  };
  // Three load-and-show rounds of a rewarded ad on each profile.
  const Case cases[] = {
      {"fail the next loads", {{"failNextLoads", 2}, {"failLoadCode", -1000}}, 2, 0, 3, 3},
      {"fail the next shows", {{"failNextShows", 2}}, 0, 2, 1, 1},
      {"close before the reward", {{"closeBeforeReward", 2}}, 0, 0, 1, 3},
      {"several rewards", {{"rewardEventsPerShow", 2}}, 0, 0, 6, 3},
      {"never answer", {{"neverAnswer", true}}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseProfile(c.mediation);
    for (int round = 0; round < 3; ++round) {
      // Loads only while no ad is ready. Three attempts are enough for two scripted failures and a
      // success, and the limit ends the loop for the profile that never answers.
      for (int attempt = 0; attempt < 3 && !Sdk().IsRewardedAdReady("rewarded-unit"); ++attempt) {
        Sdk().LoadRewardedAd("rewarded-unit");
        RunFor(1.5);
      }
      Sdk().ShowRewardedAd("rewarded-unit", "", "");
      RunFor(6.0);
    }
    EXPECT_EQ(Count("OnRewardedAdLoadFailedEvent"), c.loadFailures);
    EXPECT_EQ(Count("OnRewardedAdFailedToDisplayEvent"), c.displayFailures);
    EXPECT_EQ(Count("OnRewardedAdReceivedRewardEvent"), c.rewards);
    EXPECT_EQ(Count("OnRewardedAdHiddenEvent"), c.hidden);
    if (c.loadFailures > 0) {
      // The code set in the profile must reach the recorded failure event, not a default one.
      EXPECT_EQ(Records("OnRewardedAdLoadFailedEvent")[0].args["code"], -1000);
    }
  }
}

TEST_F(MediationFieldTest, TheSchemaTakesEveryNewMemberInItsRangeAndRefusesTheRest) {
  // Every value here must be accepted together, including 0 for failNextShows, the lowest count
  // allowed.
  const json good = {{"mediation",
                      {{"neverAnswer", false},
                       {"failNextLoads", 3},
                       {"failLoadCode", -1001},
                       {"failNextShows", 0},
                       {"failShowCode", -23},
                       {"closeBeforeReward", 1},
                       {"rewardEventsPerShow", 2},
                       {"bannerRefresh", 30},
                       {"revenueTiming", "afterHidden"},
                       {"offMainThread", true},
                       {"adExpiry", 3600},
                       {"pausesApp", false}}}};
  EXPECT_NO_THROW(sandbox::CheckProfile(good, sandbox::ProfileSections(), "p.json"));
  struct Bad {
    json mediation;
    const char* message;
  };
  // Each entry breaks one rule: a negative count, a fraction, a negative duration, a word outside
  // the list, a number in place of a boolean, and a misspelt name, which is refused instead of
  // ignored.
  const Bad bad[] = {
      {{{"failNextLoads", -1}}, "member \"mediation.failNextLoads\" must be a whole number from 0"},
      {{{"rewardEventsPerShow", 1.5}}, "mediation.rewardEventsPerShow\" must be a whole number"},
      {{{"bannerRefresh", -5}}, "mediation.bannerRefresh\" must be a number of seconds"},
      {{{"revenueTiming", "late"}}, "mediation.revenueTiming\" must be one of \"withDisplayed\""},
      {{{"offMainThread", 1}}, "mediation.offMainThread\" must be true or false"},
      {{{"neverAnswers", true}}, "member \"mediation.neverAnswers\" is unknown"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    try {
      sandbox::CheckProfile({{"mediation", b.mediation}}, sandbox::ProfileSections(), "p.json");
      // Reached only when CheckProfile did not throw, so a bad value that passes fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const platform::ConfigError& e) {
      // Only part of the message is compared, and the full text is printed when it does not match.
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace adstest
