/*
 * Checks that a rewarded ad pays out once, and only to the request it was shown for. ShowRewarded
 * stores the caller's callback and, when an ad is ready, calls the SDK at once; the reward event
 * then runs the callback and clears it, while a close or failed display alone leaves it pending. A
 * later request takes the place of a pending callback, which is then never run. The tests follow
 * this through the debug state, the recorded SDK events and the log.
 */
#include "services/ads/rewarded.h"

#include <string>
#include <vector>

#include "services/ads/ads_manager.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdsManager;
using Orvane::AdType;
using sandbox::MediationSandbox;

class RewardedTest : public AdsTest {
 protected:
  // Waits for the first load, so every test body begins with an ad ready to show. Faults armed in
  // a body therefore affect later loads, not this one.
  void SetUp() override {
    AdsTest::SetUp();
    AdsManager::OnAfterRewarded.Add(platform::Delegate<>::From([this] {
      ++after_;
      order_.push_back("after");
    }));
    AdsManager::Initialize(AdType::Rewarded);
    RunUntil([] { return AdsManager::IsRewardedReady(); });
  }
  // True while a stored callback has not been run or dropped, even after its ad has closed.
  static bool Pending() {
    return AdsManager::DebugState()["rewarded"]["rewardCallbackPending"].get<bool>();
  }
  // The argument is the running total of finished shows, closed or failed, not the number to wait
  // for. It is compared for equality, so a total already passed is never met. The extra 0.1 s lets
  // in a reward event that follows the close.
  static void RunUntilShown(std::size_t hidden) {
    RunUntil([hidden] {
      return Count("OnRewardedAdHiddenEvent") + Count("OnRewardedAdFailedToDisplayEvent") == hidden;
    });
    RunFor(0.1);
  }

  int after_ = 0;
  std::vector<std::string> order_;
};

TEST_F(RewardedTest, ShowsAtOnceAndRewardsOnTheRewardEvent) {
  for (auto order :
       {MediationSandbox::RewardOrder::BeforeHidden, MediationSandbox::RewardOrder::AfterHidden}) {
    order_.clear();
    Sdk().SetRewardOrder(order);
    RunUntil([] { return AdsManager::IsRewardedReady(); });
    const std::size_t shows = Count("ShowRewardedAd");
    ASSERT_TRUE(AdsManager::ShowRewarded([this] { order_.push_back("reward"); }));
    EXPECT_EQ(Count("ShowRewardedAd"), shows + 1) << "no delay";
    EXPECT_TRUE(Pending());
    // The earlier shows have all finished, so the number of shows asked for is also the total to
    // wait for.
    RunUntilShown(shows + 1);
    EXPECT_EQ(order_, order == MediationSandbox::RewardOrder::BeforeHidden
                          ? (std::vector<std::string>{"reward", "after"})
                          : (std::vector<std::string>{"after", "reward"}));
    EXPECT_FALSE(Pending());
  }
}

TEST_F(RewardedTest, TwoRewardEventsCallTheCallbackOnce) {
  Sdk().SetRewardEventsPerShow(2);
  int rewards = 0;
  ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++rewards; }));
  RunUntilShown(1);
  EXPECT_EQ(Count("OnRewardedAdReceivedRewardEvent"), 2u);
  // The first reward event uses up the callback, so the second finds nothing to run.
  EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedTest, NoRewardWithoutItsEventAndTheStaleCallbackIsReplaced) {
  struct Case {
    const char* name;
    void (*script)();
  };
  const Case cases[] = {
      {"display failure", [] { Sdk().FailNextShows(1); }},
      {"closed early", [] { Sdk().CloseNextBeforeReward(); }},
  };
  // Counts on across both cases, from 1 to 4, because the recorded events are not cleared between
  // them.
  std::size_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    after_ = 0;
    int stale = 0, fresh = 0;
    RunUntil([] { return AdsManager::IsRewardedReady(); });
    // The fault covers one show only, so the second show of the same case succeeds and rewards its
    // own request.
    c.script();
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++stale; }));
    RunUntilShown(++shown);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(after_, 1);
    EXPECT_TRUE(Pending());

    RunUntil([] { return AdsManager::IsRewardedReady(); });
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++fresh; }));
    RunUntilShown(++shown);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(fresh, 1);
  }
}

TEST_F(RewardedTest, TheRewardIsAlwaysTheOneTheShownAdWasRequestedFor) {
  const std::string replaced = "[ZELKIT][INFO] A waiting rewarded request was replaced";
  const std::string dropped = "[ZELKIT][INFO] The rewarded ad shown before never answered";
  std::vector<std::string> granted;
  // The list is captured by reference and the label by value, so each callback adds the name of
  // its own request.
  auto grant = [&](const char* what) { return [&granted, what] { granted.push_back(what); }; };

  // Two requests in one frame: the first shows, the second waits and is not granted for it.
  ASSERT_TRUE(AdsManager::ShowRewarded(grant("fever")));
  // The first request has just taken the ad, so this one returns false but keeps its callback.
  EXPECT_FALSE(AdsManager::ShowRewarded(grant("auto-clicker")));
  RunUntilShown(1);
  EXPECT_EQ(granted, std::vector<std::string>{"fever"});
  EXPECT_TRUE(Pending()) << "the second request waits for its own advert";
  EXPECT_TRUE(Logged(replaced).empty());

  // A newer request replaces the waiting one, with one line, and gets the next advert.
  RunUntil([] { return AdsManager::IsRewardedReady(); });
  Sdk().SetNeverAnswer(true);
  ASSERT_TRUE(AdsManager::ShowRewarded(grant("income")));
  EXPECT_EQ(Logged(replaced).size(), 1u);
  RunFor(10.0);  // that show never answers
  EXPECT_EQ(granted, std::vector<std::string>{"fever"});

  // The next show drops the unanswered show's request with one line and rewards its own.
  Sdk().SetNeverAnswer(false);
  // The silent show left the ad ready, so this request succeeds without waiting for a load.
  ASSERT_TRUE(AdsManager::ShowRewarded(grant("speed")));
  EXPECT_EQ(Logged(dropped).size(), 1u);
  // The total is 2, not 3, because the show that never answered added neither a close nor a
  // failure.
  RunUntilShown(2);
  EXPECT_EQ(granted, (std::vector<std::string>{"fever", "speed"}));
  EXPECT_EQ(Logged(replaced).size(), 1u);
  EXPECT_FALSE(Pending());
}

TEST_F(RewardedTest, ShowWithoutAdStoresTheCallbackAndLoads) {
  ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
  RunUntilShown(1);
  ASSERT_FALSE(AdsManager::IsRewardedReady());
  RunFor(0.5);
  const std::size_t loads = Count("LoadRewardedAd");

  int stale = 0, fresh = 0;
  // Nothing is shown, but the callback is kept and a load is requested.
  EXPECT_FALSE(AdsManager::ShowRewarded([&] { ++stale; }));
  EXPECT_EQ(Logged("[ZELKIT][INFO] Rewarded ad is not loaded yet").size(), 1u);
  EXPECT_EQ(Count("LoadRewardedAd"), loads + 1);
  EXPECT_TRUE(Pending());

  RunUntil([] { return AdsManager::IsRewardedReady(); });
  ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++fresh; }));
  RunUntilShown(2);
  // The ad that loaded later was shown for the newer request, so the older callback never runs.
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(fresh, 1);
}

TEST_F(RewardedTest, WaitingRetryStillLoadsOnceAfterDisable) {
  // The ad from the set-up is already loaded, so this failure hits the reload that follows the
  // show.
  Sdk().FailNextLoads(1);
  ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
  RunUntil([] { return Count("OnRewardedAdLoadFailedEvent") == 1; });
  const std::size_t loads = Count("LoadRewardedAd");
  AdsManager::DisableRewarded();
  EXPECT_EQ(Logged("[ZELKIT][INFO] Disposing Rewarded Ad").size(), 1u);

  RunFor(60.0);
  // A retry already waiting is not cancelled by the disable. It requests one load, unlike the
  // interstitial, whose retry requests none once its type is cleared.
  EXPECT_EQ(Count("LoadRewardedAd"), loads + 1);
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Rewarded));
}

}  // namespace
}  // namespace adstest
