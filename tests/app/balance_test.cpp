// The authored economy plays as intended, measured on the real game by "catbox sim": a player who
// taps three times a second and buys greedily gets the second box within about five minutes and
// never waits more than about three minutes for the next purchase. The simulator's own outputs
// (the timeline, the plot and the summary) are checked here too: they are what the balance
// report is made of. The hours-long figures are in docs/balance.md, made by scripts/balance.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"

namespace catbox_test {
namespace {

class Balance : public ::testing::Test {
 protected:
  RunResult Sim(const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args = {"sim", "--out", dir_.File(out)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCatbox(args);
  }
  nlohmann::json Summary(const std::string& out) {
    return nlohmann::json::parse(dir_.Read(out + "/summary.json"));
  }
  TempDir dir_;
};

TEST_F(Balance, AGreedySteadyTapperGetsTheSecondBoxSoonAndNeverWaitsLong) {
  const RunResult r = Sim("greedy", {"--hours", "0.2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json s = Summary("greedy");
  ASSERT_GE(s["boxSeconds"].size(), 2u) << s;
  const double second = s["boxSeconds"][1].get<double>();
  EXPECT_GT(second, 120.0) << s;
  EXPECT_LT(second, 360.0) << s;
  EXPECT_LE(s["longestWaitSeconds"].get<double>(), 180.0) << s;
  EXPECT_GT(s["adverts"].get<int>(), 0) << "a day's end offers an interstitial";
  EXPECT_NE(r.err.find("sim: game 0:12:00 of 0:12:00"), std::string::npos) << r.err;
}

// The same seed and options play the same game: the timeline is the same bytes.
TEST_F(Balance, TheSimulatorIsDeterministicAndWritesItsTimelineAndPlot) {
  ASSERT_EQ(Sim("one", {"--hours", "0.05", "--policy", "cheapest"}).status, 0);
  ASSERT_EQ(Sim("two", {"--hours", "0.05", "--policy", "cheapest"}).status, 0);
  const std::string csv = dir_.Read("one/timeline.csv");
  EXPECT_EQ(csv, dir_.Read("two/timeline.csv"));
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_GT(rows.size(), 18u);  // a sample every ten seconds of three minutes
  EXPECT_EQ(rows[0],
            "time_s,money,purchases,stage,boxes,income_level,speed_level,count_level,cats,"
            "coins_alive,adverts");
  EXPECT_EQ(rows.back().rfind("180.00,", 0), 0u) << rows.back();
  const std::string svg = dir_.Read("one/progress.svg");
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(Summary("one")["policy"], "cheapest");
  EXPECT_GT(Summary("one")["purchases"].get<int>(), 0);
}

// The policies and tap rates change how the game goes: no taps leave only the idle coins.
TEST_F(Balance, PoliciesAndTapRatesPlayDifferently) {
  ASSERT_EQ(Sim("greedy", {"--hours", "0.05"}).status, 0);
  ASSERT_EQ(Sim("saver", {"--hours", "0.05", "--policy", "saver"}).status, 0);
  ASSERT_EQ(Sim("idle", {"--hours", "0.05", "--taps-per-second", "0"}).status, 0);
  EXPECT_NE(dir_.Read("greedy/timeline.csv"), dir_.Read("saver/timeline.csv"));
  EXPECT_LT(Summary("saver")["purchases"].get<int>(), Summary("greedy")["purchases"].get<int>());
  EXPECT_LT(Summary("idle")["purchases"].get<int>(), Summary("greedy")["purchases"].get<int>());
}

TEST_F(Balance, BadSimArgumentsStopWithUsage) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--hours", "0"},
      {"--hours", "25"},
      {"--hours", "1", "--policy", "lucky"},
      {"--hours", "1", "--taps-per-second", "31"},
      {"--hours", "1", "--rewarded-share", "1.5"},
      {"--hours", "1", "--hours", "2"},
      {"--hours", "1", "--wings"},
  };
  for (const std::vector<std::string>& args : bad) {
    const RunResult r = Sim("bad", args);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_NE(r.err.find("usage: catbox sim"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.File("bad"))) << r.err;
  }
}

}  // namespace
}  // namespace catbox_test
