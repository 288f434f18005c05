// A whole economy session through the executable on a returning player's save, twice on fresh
// copies of the same save: the dumps are byte-identical, and they show each step taking effect,
// up to the second box picked in the park.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script_run.h"

namespace catbox_test {
namespace {

constexpr const char* kSave = R"({"level":1,"nowStage":0,"unlockCount":0,"money":3000,
  "stageCat":[{"body":1,"color":2,"effect":0}],"upgrade_Income":[0],"upgrade_Speed":[0],
  "upgrade_Count":[0],"catCount":[1],"unable_Vibelate":false,"unable_Sound":false})";

std::string Script() {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "economy_session.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EconomySession : public ScriptRun {};

TEST_F(EconomySession, RepeatsByteForByteAndEveryStepShows) {
  SeedSave(kSave);
  const RunResult first = Run(Script());
  ASSERT_EQ(first.status, 0) << first.err;
  SeedSave(kSave);
  dir_.Write("data/prefs.json", "{}");
  const RunResult second = Run(Script());
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.out, second.out);

  const std::vector<nlohmann::json> d = Dumps(first);
  ASSERT_EQ(d.size(), 17u);
  // Income 120, speed 150, count 150 and the second cat 790 out of 3,000; the second cat hides
  // the cat button and offers the next stage.
  EXPECT_GE(d[2]["player"]["money"], 3000 - 120 - 150 - 150 - 790);
  for (const char* level : {"upgrade_Income", "upgrade_Speed", "upgrade_Count"})
    EXPECT_EQ(d[2]["player"][level][0], 1) << level;
  EXPECT_EQ(d[2]["player"]["catCount"][0], 2);
  EXPECT_EQ(d[1]["hud"]["addCat"]["shown"], false);
  EXPECT_EQ(d[1]["hud"]["nextStage"]["shown"], true);
  // The day's end: the screen, the continue button only once the interstitial closed, then the
  // next day.
  EXPECT_EQ(d[3]["hud"]["day"]["shown"], true);
  EXPECT_EQ(d[3]["hud"]["day"]["continueScale"], 0.0);
  EXPECT_EQ(d[4]["hud"]["day"]["continueScale"], 1.0);
  EXPECT_EQ(d[5]["hud"]["day"]["shown"], false);
  EXPECT_GT(d[5]["hud"]["day"]["dayLeft"].get<double>(), 38.0);
  // The rewarded fever hides the next stage until it ends.
  EXPECT_EQ(d[6]["game"]["onFever"], true);
  EXPECT_EQ(d[6]["game"]["feverType"], true);
  EXPECT_EQ(d[7]["hud"]["nextStage"]["shown"], false);
  EXPECT_EQ(d[8]["game"]["onFever"], false);
  // The auto-clicker runs, then ends.
  EXPECT_EQ(d[9]["game"]["nowAuto"], true);
  EXPECT_EQ(d[10]["game"]["nowAuto"], false);
  // Every dropped coin asked for a pulse; the gate let at most one through per 0.1 s.
  const nlohmann::json& pulses = d[11]["haptics"];
  ASSERT_FALSE(pulses.empty());
  for (std::size_t i = 1; i < pulses.size(); ++i)
    EXPECT_GE(pulses[i]["t"].get<double>() - pulses[i - 1]["t"].get<double>(), 0.099);
  // "Next Stage" opens the park and takes no money yet.
  EXPECT_EQ(d[13]["game"]["onPlay"], false);
  EXPECT_EQ(d[13]["game"]["activeVCam"], 0);
  EXPECT_EQ(d[14]["player"]["money"], d[12]["player"]["money"]);
  // A cat picked in the park becomes the second box; the stage price is paid now.
  EXPECT_EQ(d[15]["game"]["onPlay"], true);
  EXPECT_EQ(d[15]["game"]["activeVCam"], 2);
  EXPECT_EQ(d[16]["player"]["unlockCount"], 1);
  EXPECT_EQ(d[16]["player"]["stageCat"].size(), 2u);
  EXPECT_EQ(d[16]["player"]["catCount"][1], 0);
}

}  // namespace
}  // namespace catbox_test
