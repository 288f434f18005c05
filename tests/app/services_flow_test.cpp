// The services layer as the sandbox SDKs record it: the consent flow, then the SDK starts, then
// the ads manager's creation pass in the configured order and pace; and a rewarded advert asked
// for by a script, from the show to the reward reaching the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

// "sdk/kind/name" of every record, in order.
std::vector<std::string> Names(const json& records) {
  std::vector<std::string> names;
  for (const json& r : records)
    names.push_back(r["sdk"].get<std::string>() + "/" + r["kind"].get<std::string>() + "/" +
                    r["name"].get<std::string>());
  return names;
}

// The first record named `name` (as Names spells it), or null.
const json* Find(const json& records, const std::string& name) {
  for (const json& r : records)
    if (r["sdk"].get<std::string>() + "/" + r["kind"].get<std::string>() + "/" +
            r["name"].get<std::string>() ==
        name)
      return &r;
  return nullptr;
}

// The names of `wanted` that appear in `names`, in the order they appear there.
std::vector<std::string> InOrder(const std::vector<std::string>& names,
                                 const std::vector<std::string>& wanted) {
  std::vector<std::string> seen;
  for (const std::string& n : names)
    if (std::find(wanted.begin(), wanted.end(), n) != wanted.end() &&
        std::find(seen.begin(), seen.end(), n) == seen.end())
      seen.push_back(n);
  return seen;
}

class ServicesFlow : public ScriptRun {
 protected:
  RunResult RunOnDefaultProfile(const std::string& script) {
    return Run(
        std::string(kReturningFlags) + script,
        {"--sdk-profile", std::string(CATBOX_ASSETS_DIR) + "/sandbox/profiles/default.json"});
  }
};

TEST_F(ServicesFlow, ConsentThenSdkStartsThenTheCreationPass) {
  SeedSave(kReturningSave);
  RunResult r = RunOnDefaultProfile("start\nwait 12\ndump sdk\ndump services\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 2u);
  const json& sdk = d[0]["sdk"];
  const std::vector<std::string> names = Names(sdk);

  const std::vector<std::string> flow = {"consent/call/update",
                                         "consent/event/consentInfoUpdated",
                                         "consent/call/loadForm",
                                         "consent/event/formLoaded",
                                         "consent/call/showForm",
                                         "consent/event/formDismissed",
                                         "mediation/call/SetHasUserConsent",
                                         "social/call/init",
                                         "attribution/call/start",
                                         "mediation/call/InitializeSdk",
                                         "mediation/event/OnSdkInitializedEvent",
                                         "bidding/call/Initialize",
                                         "mediation/call/CreateBanner",
                                         "mediation/call/LoadInterstitial",
                                         "mediation/call/LoadRewardedAd",
                                         "audioads/call/Initialize",
                                         "ingameads/call/Initialize"};
  EXPECT_EQ(InOrder(names, flow), flow);

  // The settings create the banner at once (after its bid), the interstitial one delay later and
  // the rewarded ad one more delay later.
  const json zelkit =
      json::parse(ReadFile(std::string(CATBOX_ASSETS_DIR) + "/resources/ZelkitSettings.json"));
  const json& settings = zelkit["adSettings"];
  ASSERT_EQ(settings["adInitializationOrder"], "Banner_Inter_Reward");
  const double delay = settings["adInitializationDelay"].get<double>();
  const json* ready = Find(sdk, "mediation/event/OnSdkInitializedEvent");
  const json* bannerBid = nullptr;
  const json* interBid = nullptr;
  const json* rewardedBid = nullptr;
  for (const json& rec : sdk)
    if (rec["name"] == "Send" && rec["sdk"] == "bidding") {
      if (rec["args"]["slotId"] == settings["AOS_HB_BN_SlotID"]) bannerBid = &rec;
      if (rec["args"]["slotId"] == settings["AOS_HB_IS_SlotID"]) interBid = &rec;
      if (rec["args"]["slotId"] == settings["AOS_HB_RV_SlotID"]) rewardedBid = &rec;
    }
  ASSERT_TRUE(ready && bannerBid && interBid && rewardedBid);
  const double frame = 1.0 / 60.0;
  EXPECT_NEAR((*bannerBid)["t"].get<double>(), (*ready)["t"].get<double>(), frame);
  EXPECT_NEAR((*interBid)["t"].get<double>() - (*bannerBid)["t"].get<double>(), delay, frame);
  EXPECT_NEAR((*rewardedBid)["t"].get<double>() - (*interBid)["t"].get<double>(), delay, frame);
  // The banner is created only once its bid has answered.
  const json* bid = Find(sdk, "bidding/event/OnBidSuccess");
  const json* create = Find(sdk, "mediation/call/CreateBanner");
  ASSERT_TRUE(bid && create);
  EXPECT_GE((*create)["t"].get<double>(), (*bid)["t"].get<double>());

  const json& services = d[1]["services"];
  EXPECT_EQ(services["zelkit"]["isInitialized"], true);
  EXPECT_EQ(services["ads"]["wrappers"]["interstitial"], true);
  EXPECT_EQ(services["ads"]["wrappers"]["rewarded"], true);
  EXPECT_EQ(services["ads"]["banner"]["displayed"], true);
  EXPECT_EQ(services["ads"]["playOn"]["sdkInitialized"], true);
  EXPECT_EQ(services["ads"]["inGameAd"]["sdkInitialized"], true);
  EXPECT_EQ(services["privacy"]["CCPA_STRING"], "1YNN");
}

TEST_F(ServicesFlow, RewardedCommandShowsTheAdvertAndTheRewardReachesTheGame) {
  SeedSave(kReturningSave);
  // The two launch flags take lines 1 and 2, so "rewarded" stands on line 7.
  RunResult r = RunOnDefaultProfile(
      "start\nwait 8\ndump sdk\ndump log\nrewarded\nwait 8\ndump sdk\ndump log\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 4u);
  const std::vector<std::string> show = {
      "mediation/call/ShowRewardedAd", "mediation/event/OnRewardedAdDisplayedEvent",
      "mediation/event/OnRewardedAdReceivedRewardEvent", "mediation/event/OnRewardedAdHiddenEvent",
      "mediation/call/LoadRewardedAd"};
  EXPECT_EQ(InOrder(Names(d[2]["sdk"]), show), show);

  // The reward line comes once, at the reward event's time.
  const json* reward = Find(d[2]["sdk"], "mediation/event/OnRewardedAdReceivedRewardEvent");
  ASSERT_NE(reward, nullptr);
  std::vector<double> rewardTimes;
  for (const json& e : d[3]["log"])
    if (e["message"] == "Script reward of line 7 reached the game")
      rewardTimes.push_back(e["t"].get<double>());
  ASSERT_EQ(rewardTimes.size(), 1u) << d[3]["log"].dump();
  EXPECT_NEAR(rewardTimes[0], (*reward)["t"].get<double>(), 1.0 / 60.0);
}

TEST_F(ServicesFlow, RewardedCommandWithoutAnAdvertRewardsNothing) {
  SeedSave(kReturningSave);
  // Straight after the start the rewarded ad has not been made yet.
  RunResult r = RunOnDefaultProfile("start\nrewarded\nwait 10\ndump log\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 1u);
  for (const json& e : d[0]["log"])
    EXPECT_EQ(e["message"].get<std::string>().find("Script reward"), std::string::npos) << e;
}

}  // namespace
}  // namespace catbox_test

namespace catbox_test {
namespace {

// The data manager comes with the first scene, so a first launch's "Try" goes out before the
// analytics start, even when its dependency check then fails and drops every later event.
TEST_F(ScriptRun, FirstLaunchSendsTryBeforeAFailingDependencyCheck) {
  RunResult r = Run("start\nwait 2\ndump sdk\ndump services\n",
                    {"--sdk-profile", std::string(CATBOX_ASSETS_DIR) +
                                          "/sandbox/profiles/analytics_unavailable.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> dumps = Dumps(r);
  ASSERT_EQ(dumps.size(), 2u);
  const json& records = dumps[0]["sdk"];
  std::vector<std::string> analytics;
  for (const json& rec : records)
    if (rec["sdk"] == "analytics") analytics.push_back(rec["name"].get<std::string>());
  ASSERT_GE(analytics.size(), 3u);
  EXPECT_EQ(analytics[0], "logEvent");
  EXPECT_EQ(analytics[1], "checkAndFixDependencies");
  const json* tryEvent = Find(records, "analytics/call/logEvent");
  ASSERT_NE(tryEvent, nullptr);
  EXPECT_EQ((*tryEvent)["args"]["name"], "Try");
  EXPECT_EQ((*tryEvent)["args"]["parameters"],
            json::parse(R"([{"name": "Stage", "value": "Stage 000"}])"));
  const json* check = Find(records, "analytics/event/dependencyCheck");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ((*check)["args"]["status"], "MissingDependency");
  EXPECT_EQ(dumps[1]["services"]["analytics"]["isInitialized"], false);
}

}  // namespace
}  // namespace catbox_test
