/*
 * Checks when an interstitial may be shown, how long after acceptance the SDK is asked for it, and
 * what restarts the wait between two ads. AdsManager either refuses a request or raises the before
 * event and calls the SDK one second later; the SDK's hidden or failed event then leads to the
 * after event and a reload. The wait is 30 seconds, counted from a stored close time that starts
 * at 0.0, so the first show is due at 30 s. The tests read that time through the debug state and
 * follow the rest in recorded SDK calls and log lines.
 */
#include "services/ads/interstitial.h"

#include <string>

#include "services/ads/ads_manager.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdsManager;
using Orvane::AdType;

class InterstitialTest : public AdsTest {
 protected:
  // The base set-up comes first, so the counters are added to the state it prepares. Both
  // delegates capture the fixture and must not be raised after it is gone.
  void SetUp() override {
    AdsTest::SetUp();
    AdsManager::OnBeforeInterstitial.Add(platform::Delegate<>::From([this] { ++before_; }));
    AdsManager::OnAfterInterstitial.Add(platform::Delegate<>::From([this] { ++after_; }));
  }
  // Gives 0.0 as long as no close time has been stored, which is how the tests tell that the wait
  // was not restarted.
  static double LastClose() {
    return AdsManager::DebugState()["interstitial"]["lastInterstitialTimestamp"].get<double>();
  }
  // Takes a point on the clock, not a duration as RunFor does. It stops on the first frame at or
  // past t, so the time reached can be slightly later and the comparisons allow for that.
  static void RunUntilTime(double t) {
    RunUntil([t] { return Now() >= t; });
  }

  int before_ = 0;
  int after_ = 0;
};

TEST_F(InterstitialTest, RefusedBeforeTheIntervalThenShownOneSecondLater) {
  AdsManager::Initialize(AdType::Interstitial);
  RunUntilTime(10.0);
  ASSERT_TRUE(AdsManager::IsInterstitialReady());
  const std::size_t loads = Count("LoadInterstitial");

  // Ten of the 30 seconds have passed, so the loaded ad is still refused, with 20 seconds left.
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  const auto refused =
      Logged("You are trying to show interstitial ad too frequently.\nPlease wait ");
  ASSERT_EQ(refused.size(), 1u);
  const std::string& line = refused[0].message;
  // 12 is the length of the searched text, so the index lands on the first digit; stof then stops
  // at the space after the number.
  const std::size_t at = line.find("Please wait ") + 12;
  const float remaining = std::stof(line.substr(at));
  EXPECT_NEAR(remaining, 20.0f, 0.05f);
  EXPECT_NE(line.find(" seconds before showing another Interstitial"), std::string::npos);
  EXPECT_EQ(Count("LoadInterstitial"), loads) << "a refusal requests no load";
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 20.0f, 0.05f);
  EXPECT_EQ(before_, 0);

  RunUntilTime(30.0);
  // Once the wait is over the getter goes below zero instead of stopping there.
  EXPECT_LT(AdsManager::GetTimeUntilNextInterstitial(), 0.0f);
  const double asked = Now();
  EXPECT_TRUE(AdsManager::ShowInterstitial());
  EXPECT_EQ(before_, 1);
  EXPECT_EQ(Logged("[ZELKIT][INFO] Show Interstitial").size(), 1u);
  // The before event has already fired, yet the SDK is not called until the one-second lead ends.
  EXPECT_EQ(Count("ShowInterstitial"), 0u);
  RunUntil([] { return Count("ShowInterstitial") == 1; });
  const auto show = Records("ShowInterstitial")[0];
  EXPECT_NEAR(show.time - asked, 1.0, 2 * kFrame);
  EXPECT_EQ(show.args["placement"], "");
  EXPECT_EQ(show.args["customData"], "");
}

TEST_F(InterstitialTest, CloseRaisesAfterShowThenReloadsThenStoresTheCloseTime) {
  AdsManager::Initialize(AdType::Interstitial);
  // Starting at -1.0 tells a handler that never ran from one that read a close time of 0.0.
  double seenClose = -1.0;
  AdsManager::OnAfterInterstitial.Add(platform::Delegate<>::From([&] { seenClose = LastClose(); }));
  RunUntilTime(30.0);
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  RunUntil([] { return Count("OnInterstitialHiddenEvent") == 1; });

  const double closedAt = Records("OnInterstitialHiddenEvent")[0].time;
  EXPECT_EQ(seenClose, 0.0) << "after-show handlers still see the previous close";
  EXPECT_NEAR(LastClose(), closedAt, 1e-4);
  // Compared without a tolerance: the reload is requested at the very time of the close.
  EXPECT_EQ(Records("LoadInterstitial").back().time, closedAt);
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 30.0, 1e-3);
  EXPECT_EQ(after_, 1);
}

TEST_F(InterstitialTest, TwoShowsWithinTheLeadBothPass) {
  AdsManager::Initialize(AdType::Interstitial);
  RunUntilTime(30.0);
  EXPECT_TRUE(AdsManager::ShowInterstitial());
  // Accepted at about 30.0 and 30.5 s, the shows reach the SDK near 31.0 and 31.5, both before the
  // check at 31.7.
  RunFor(0.5);
  EXPECT_TRUE(AdsManager::ShowInterstitial());
  EXPECT_EQ(before_, 2);
  RunFor(1.2);
  EXPECT_EQ(Count("ShowInterstitial"), 2u);
  EXPECT_EQ(LastClose(), 0.0) << "only a close stores the close time";

  // The first show took the loaded ad, so the second fails to display.
  RunUntil([] { return Count("OnInterstitialHiddenEvent") == 1; });
  EXPECT_EQ(Count("OnInterstitialAdFailedToDisplayEvent"), 1u);
  // One after event comes from the failed display, the other from the close.
  EXPECT_EQ(after_, 2);
  EXPECT_GT(LastClose(), 30.0);
}

TEST_F(InterstitialTest, DisplayFailureKeepsTheIntervalRunning) {
  AdsManager::Initialize(AdType::Interstitial);
  RunUntilTime(30.0);
  Sdk().FailNextShows(1);
  const std::size_t loads = Count("LoadInterstitial");
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  RunUntil([] { return Count("OnInterstitialAdFailedToDisplayEvent") == 1; });

  EXPECT_EQ(after_, 1);
  EXPECT_EQ(LastClose(), 0.0);
  EXPECT_EQ(Count("LoadInterstitial"), loads + 1);
  // The clock is past 30 s and the close time is still 0.0, so only the reload has to be waited
  // for.
  RunUntil([] { return AdsManager::IsInterstitialReady(); });
  EXPECT_TRUE(AdsManager::ShowInterstitial()) << "no new interval after a failed display";
}

TEST_F(InterstitialTest, RewardedAdsRestartTheIntervalOnlyWhenSetTo) {
  struct Case {
    bool resetTimerOnRewarded;
    bool closeEarly;  // hidden without a reward, else a reward event on its own
    bool restarts;
  };
  const Case cases[] = {
      {true, true, true}, {true, false, true}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    // Manager and sandbox are reset for each case, so a close time stored in one cannot satisfy
    // the next.
    AdsManager::ResetProcessState();
    sandbox::ResetMediationSandbox();
    Sdk().SetStarted();
    Ads().resetTimerOnRewarded = c.resetTimerOnRewarded;
    AdsManager::Initialize(AdType::Interstitial | AdType::Rewarded);
    RunUntil([] { return AdsManager::IsRewardedReady(); });
    RunFor(1.0);

    double at = 0.0;
    if (c.closeEarly) {
      Sdk().CloseNextBeforeReward();
      ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
      RunUntil([] { return Count("OnRewardedAdHiddenEvent") > 0; });
      at = Records("OnRewardedAdHiddenEvent").back().time;
    } else {
      // The reward event is raised by hand with no show before it, so the expected close time is
      // the current time.
      at = Now();
      Sdk().OnRewardedAdReceivedRewardEvent.Raise("rewarded-unit", platform::Reward{},
                                                  platform::AdInfo{});
    }
    SCOPED_TRACE(testing::Message()
                 << "reset " << c.resetTimerOnRewarded << " early " << c.closeEarly);
    if (c.restarts)
      EXPECT_NEAR(LastClose(), at, 1e-4);
    else
      EXPECT_EQ(LastClose(), 0.0);
  }
}

TEST_F(InterstitialTest, ClearedFlagStopsShowsAndRetriesFromLoading) {
  // Armed before Initialize, because that call leads to the first load.
  Sdk().FailNextLoads(1);
  AdsManager::Initialize(AdType::Interstitial);
  RunUntil([] { return Count("OnInterstitialLoadFailedEvent") == 1; });
  AdsManager::DisableInterstitial();
  RunFor(30.0);  // the retry wait ends
  EXPECT_EQ(Count("LoadInterstitial"), 1u);

  // A wrapper made while the type is cleared loads neither at once nor when asked to show.
  Orvane::Interstitial orphan;
  EXPECT_FALSE(orphan.Show());
  EXPECT_EQ(Logged("Interstitial ad is not loaded yet").size(), 1u);
  EXPECT_EQ(Count("LoadInterstitial"), 1u);
  orphan.Dispose();
}

TEST_F(InterstitialTest, PendingShowStillRunsAfterDispose) {
  AdsManager::Initialize(AdType::Interstitial);
  RunUntilTime(30.0);
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  AdsManager::DisableInterstitial();
  // Longer than the one-second lead: a show accepted before the disable is still carried out.
  RunFor(1.5);
  EXPECT_EQ(Count("ShowInterstitial"), 1u);
}

}  // namespace
}  // namespace adstest
