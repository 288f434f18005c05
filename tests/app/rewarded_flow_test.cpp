// The road of a rewarded reward through the whole launched game, in this process: the game's
// reward wrapper asks the ads facade, the rewarded wrapper shows the sandbox's advert, and the
// game's callback runs once on the main thread after the reward event, or never when the player
// closes the advert early.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "catbox_process.h"
#include "game/state/game_manager.h"
#include "game_launch.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/time.h"
#include "script_run.h"
#include "services/ads/ads_manager.h"

namespace catbox_test {
namespace {

using Order = sandbox::MediationSandbox::RewardOrder;

struct RewardCase {
  const char* name;
  bool closeEarly;
  Order order;
  int rewards;  // how often the game's callback must run
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardedFlow : public ::testing::TestWithParam<RewardCase>, protected GameLaunch {
 protected:
  void SetUp() override {
    LaunchReturningPlayer(kReturningSave);
    // The creation pass makes the rewarded ad two seconds after the interstitial; it then loads.
    frontEnd_.RunFrames(frontEnd_.FramesFor(8.0));
  }

  // The show and its answers among the mediation records since the last call, in order.
  static std::vector<std::string> ShowRecords() {
    const std::vector<std::string> wanted = {"ShowRewardedAd", "OnRewardedAdDisplayedEvent",
                                             "OnRewardedAdReceivedRewardEvent",
                                             "OnRewardedAdHiddenEvent"};
    std::vector<std::string> names;
    for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::TakeNew())
      if (r.sdk == "mediation" && std::find(wanted.begin(), wanted.end(), r.name) != wanted.end())
        names.push_back(r.name);
    return names;
  }
};

TEST_P(RewardedFlow, CallbackRunsOncePerEarnedReward) {
  ASSERT_TRUE(Orvane::AdsManager::IsRewardedReady());
  auto& mediation = sandbox::MediationSandbox::Instance();
  mediation.SetRewardOrder(GetParam().order);
  if (GetParam().closeEarly) mediation.CloseNextBeforeReward();
  sandbox::SdkRecorder::TakeNew();

  int rewards = 0;
  std::thread::id thread;
  catbox::GameManager::inst->CallRewardEvent([&] {
    ++rewards;
    thread = std::this_thread::get_id();
  });
  EXPECT_EQ(rewards, 0) << "the reward must wait for the advert";
  frontEnd_.RunFrames(frontEnd_.FramesFor(8.0));

  EXPECT_EQ(rewards, GetParam().rewards);
  if (rewards > 0) {
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
  std::vector<std::string> shown = {"ShowRewardedAd", "OnRewardedAdDisplayedEvent"};
  if (GetParam().rewards > 0 && GetParam().order == Order::BeforeHidden)
    shown.push_back("OnRewardedAdReceivedRewardEvent");
  shown.push_back("OnRewardedAdHiddenEvent");
  if (GetParam().rewards > 0 && GetParam().order == Order::AfterHidden)
    shown.push_back("OnRewardedAdReceivedRewardEvent");
  EXPECT_EQ(ShowRecords(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RewardedFlow,
    ::testing::Values(RewardCase{"EarnedBeforeClose", false, Order::BeforeHidden, 1},
                      RewardCase{"EarnedAfterClose", false, Order::AfterHidden, 1},
                      RewardCase{"ClosedEarly", true, Order::BeforeHidden, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace catbox_test
