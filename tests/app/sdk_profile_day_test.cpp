// A day of play on each shipped SDK profile that reproduces a field behaviour: the money is kept,
// no reward is granted twice or for another request than the advert's own, and every paid
// impression reaches the revenue reports exactly once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "economy/launched_game.h"
#include "platform/sandbox/sdk_recorder.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/event_tracker.h"

namespace catbox_test {
namespace {

constexpr int kMoney = 1000;

std::size_t Count(const std::string& sdk, const std::string& name) {
  std::size_t n = 0;
  for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::All())
    if (r.sdk == sdk && r.name == name) ++n;
  return n;
}

std::size_t AnalyticsEvents(const std::string& name) {
  std::size_t n = 0;
  for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::All())
    if (r.sdk == "analytics" && r.name == "logEvent" && r.args.value("name", "") == name) ++n;
  return n;
}

struct ProfileCase {
  const char* profile;
  bool adverts;  // the mediation SDK starts and answers, so adverts are shown
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.profile; }

class ProfileDay : public LaunchedGame, public ::testing::WithParamInterface<ProfileCase> {
 protected:
  void LaunchOn(const std::string& profile) {
    LaunchReturningPlayer(SaveWith(kMoney), app::AssetsDirOf(app::Options{}) +
                                                "/sandbox/profiles/" + profile + ".json");
  }
  // Waits up to `limit` seconds for a rewarded advert to be ready.
  bool WaitForRewarded(double limit) {
    for (double t = 0.0; t < limit && !Orvane::AdsManager::IsRewardedReady(); t += 0.5) Wait(0.5);
    return Orvane::AdsManager::IsRewardedReady();
  }
};

TEST_P(ProfileDay, MoneyRewardsAndRevenueHold) {
  LaunchOn(GetParam().profile);
  Wait(10.0);

  // The fever and the auto-clicker pressed in one frame: one advert, and the reward is the fever.
  const bool first = WaitForRewarded(40.0);
  EXPECT_EQ(first, GetParam().adverts);
  Press("Canvas/RVButton/RewardFever");
  Press("Canvas/RVButton/AutoClicker");
  Wait(12.0);
  EXPECT_FALSE(game().nowAuto) << "the auto-clicker was not the advert's request";

  // Requests of their own: each grants at most once, and only after its own advert.
  int granted[3] = {0, 0, 0};
  for (int& count : granted) {
    if (!WaitForRewarded(30.0)) break;
    ASSERT_TRUE(Orvane::AdsManager::ShowRewarded([&count] { ++count; }));
    Wait(12.0);
  }
  for (int count : granted) EXPECT_LE(count, 1);
  if (GetParam().adverts) {
    EXPECT_GE(granted[0] + granted[1] + granted[2], 1) << "some advert paid its reward";
  }

  // The rest of the day, its day-over screen and the interstitial that comes with it.
  Wait(45.0);
  if (Shown("Canvas/DayOver/Continue")) Press("Canvas/DayOver/Continue");
  Wait(15.0);

  // The money is kept: the save holds what the game holds, and nothing was taken.
  const nlohmann::json save = nlohmann::json::parse(SaveText());
  EXPECT_EQ(save["money"].get<long long>(), static_cast<long long>(player().money));
  EXPECT_GE(player().money, kMoney);

  // Every paid impression was displayed once and reported once to each revenue listener.
  const std::size_t paid = Count("mediation", "OnInterstitialAdRevenuePaidEvent") +
                           Count("mediation", "OnRewardedAdRevenuePaidEvent") +
                           Count("mediation", "OnBannerAdRevenuePaidEvent");
  EXPECT_EQ(Count("mediation", "OnInterstitialAdRevenuePaidEvent"),
            Count("mediation", "OnInterstitialDisplayedEvent"));
  EXPECT_EQ(Count("mediation", "OnRewardedAdRevenuePaidEvent"),
            Count("mediation", "OnRewardedAdDisplayedEvent"));
  EXPECT_LE(Count("mediation", "OnBannerAdRevenuePaidEvent"),
            Count("mediation", "OnBannerAdLoadedEvent"));
  EXPECT_EQ(Count("attribution", "trackAdRevenue"), paid);
  if (Orvane::EventTracker::isInitialized()) {
    EXPECT_EQ(AnalyticsEvents("ad_impression"), paid);
  }
  if (GetParam().adverts) {
    EXPECT_GT(paid, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ProfileDay,
    ::testing::Values(ProfileCase{"start_gate", true}, ProfileCase{"banner_refresh", true},
                      ProfileCase{"delivery_order", true}, ProfileCase{"early_revenue", true},
                      ProfileCase{"fullscreen_pause", true}, ProfileCase{"failure_modes", true},
                      ProfileCase{"mediation_never_starts", false},
                      ProfileCase{"mediation_never_answers", false},
                      ProfileCase{"reward_request", true}),
    [](const auto& test) { return std::string(test.param.profile); });

}  // namespace
}  // namespace catbox_test
