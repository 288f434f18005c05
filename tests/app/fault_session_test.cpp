// A long session of the game on the fault-heavy SDK profile: half the loads fail (with every
// error code), half the shows fail to display, bids fail, latencies vary, the social SDK never
// answers and the bidding network's Android library is missing. Play and saving go on, and every
// failure leaves at most one log line, with the retries keeping their back-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

constexpr int kDays = 20;

// Twenty 40-second days: each one continues past the day-over screen, asks for a rewarded fever,
// taps and buys an income level (the save holds plenty of money).
std::string Session() {
  std::string script = kReturningFlags;
  script += "start\n";
  for (int day = 0; day < kDays; ++day)
    script +=
        "wait 41\npress Canvas/DayOver/Continue\npress Canvas/RVButton/RewardFever\nwait 2\n"
        "tap\npress Canvas/Bottom/Upgrades/Income\nwait 2\n";
  return script + "dump player\ndump sdk\ndump log\ndump services\n";
}

std::vector<const json*> Named(const json& sdk, const std::string& name) {
  std::vector<const json*> out;
  for (const json& r : sdk)
    if (r["name"] == name) out.push_back(&r);
  return out;
}

std::size_t LogLines(const json& log, const std::string& text) {
  std::size_t n = 0;
  for (const json& e : log)
    if (e["message"].get<std::string>().find(text) != std::string::npos) ++n;
  return n;
}

class FaultSession : public ScriptRun {};

TEST_F(FaultSession, PlayAndSavingGoOnAndEveryFailureIsOneLine) {
  std::string save = kReturningSave;
  save.replace(save.find("\"money\": 500"), 12, "\"money\": 100000000");
  SeedSave(save);
  RunResult r = Run(Session(), {"--sdk-profile", std::string(CATBOX_ASSETS_DIR) +
                                                     "/sandbox/profiles/fault_heavy.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : Lines(r.err))
    EXPECT_NE(line.find(" refused: "), std::string::npos) << line;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 4u);

  // Every day's purchase reached the save.
  EXPECT_EQ(d[0]["player"]["upgrade_Income"][0], kDays);
  EXPECT_LT(d[0]["player"]["money"].get<long long>(), 100000000);

  const json& sdk = d[1]["sdk"];
  const json& log = d[2]["log"];
  // The faults happened.
  EXPECT_GE(Named(sdk, "OnInterstitialLoadFailedEvent").size(), 3u);
  EXPECT_GE(Named(sdk, "OnRewardedAdLoadFailedEvent").size(), 3u);
  EXPECT_GE(Named(sdk, "OnRewardedAdFailedToDisplayEvent").size(), 1u);
  EXPECT_GE(Named(sdk, "OnBannerAdLoadFailedEvent").size(), 1u);

  // Nothing escaped as an exception, and nothing failed twice in the log.
  for (const json& e : log) EXPECT_NE(e["type"], "exception") << e.dump();
  EXPECT_EQ(LogLines(log, "Banner ad failed to load"),
            Named(sdk, "OnBannerAdLoadFailedEvent").size());
  EXPECT_EQ(LogLines(log, "Interstitial ad failed to load"),
            Named(sdk, "OnInterstitialLoadFailedEvent").size());
  EXPECT_EQ(LogLines(log, "Rewarded ad failed to load"),
            Named(sdk, "OnRewardedAdLoadFailedEvent").size());
  EXPECT_EQ(LogLines(log, "Rewarded ad failed to display"),
            Named(sdk, "OnRewardedAdFailedToDisplayEvent").size());
  EXPECT_EQ(LogLines(log, "ClassNotFoundException"), 1u);
  std::map<int, int> perSecond;
  for (const json& e : log) ++perSecond[static_cast<int>(e["t"].get<double>())];
  for (const auto& [second, lines] : perSecond) EXPECT_LE(lines, 12) << "at " << second << " s";

  // Each failure schedules its retry 25, 50, then 75 seconds later (a load in between resets
  // the wait), and the retry's load request comes then unless an ad has loaded meanwhile. Loads
  // asked for by a show of an ad that is not loaded yet come at any time, as they should.
  const double end = sdk.back()["t"].get<double>();
  for (const char* kind : {"Interstitial", "Rewarded"}) {
    SCOPED_TRACE(kind);
    const std::string sdkKind = std::string(kind) == "Interstitial" ? "Interstitial" : "RewardedAd";
    int attempt = 0;
    std::vector<double> failures;
    for (const json& rec : sdk) {
      if (rec["name"] == "On" + sdkKind + "LoadedEvent") attempt = 0;
      if (rec["name"] != "On" + sdkKind + "LoadFailedEvent") continue;
      attempt = std::min(attempt + 1, 3);
      const double t = rec["t"].get<double>();
      const double wait = 25.0 * attempt;
      bool logged = false;
      for (const json& e : log)
        if (e["t"] == rec["t"] &&
            e["message"].get<std::string>().find(std::string(kind) + " ad failed to load") !=
                std::string::npos)
          logged = e["message"].get<std::string>().find(
                       "Retrying in " + std::to_string(static_cast<int>(wait)) + " seconds") !=
                   std::string::npos;
      EXPECT_TRUE(logged) << "failure at " << t << " s, wait " << wait;
      // The retry loads only when no ad is held by then; an earlier load may have filled.
      bool filledMeanwhile = false;
      for (const json* ok : Named(sdk, "On" + sdkKind + "LoadedEvent")) {
        const double lt = (*ok)["t"].get<double>();
        if (lt > t && lt <= t + wait + 0.1) filledMeanwhile = true;
      }
      if (filledMeanwhile || t + wait + 0.1 > end) continue;
      bool retried = false;
      for (const json* load : Named(sdk, "Load" + sdkKind)) {
        const double lt = (*load)["t"].get<double>();
        if (lt >= t + wait - 0.05 && lt <= t + wait + 0.1) retried = true;
      }
      EXPECT_TRUE(retried) << "failure at " << t << " s";
    }
  }

  const json& ads = d[3]["services"]["ads"];
  EXPECT_EQ(ads["wrappers"]["interstitial"], true);
  EXPECT_EQ(ads["wrappers"]["rewarded"], true);
  EXPECT_EQ(ads["wrappers"]["banner"], true);
}

}  // namespace
}  // namespace catbox_test
