// Whole economy sessions through the executable, each twice on a fresh data folder: the dumps are
// byte-identical, and they show each step taking effect, up to the second box picked in the park.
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

using EconomySession = ScriptRun;

// `count` taps at the middle of the screen, one every two frames.
std::string Taps(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "tap\n";
  return lines;
}

// From a first launch on an empty data folder: the first cat picked in the park, the taps that
// fill the fever gauge, one of each upgrade, the day's end with its interstitial and the next
// day, a gauge fever and a rewarded fever with taps, both extra cats, "Next Stage" and the
// second box picked in the park. Each park pick taps a cat where it walks at that moment.
std::string FirstPlayScript() {
  return "start\n"
         "tap-at Park/Characters/Cat\nwait 0.5\npress Canvas/Selector/Inner/Get\nwait 2\n"
         "dump hud\n" +
         Taps(1001) +
         "wait 1\ndump game\n"
         "press Canvas/Bottom/Upgrades/Income\npress Canvas/Bottom/Upgrades/Count\n"
         "press Canvas/Bottom/Upgrades/Speed\n"
         "dump player\n"
         "wait 6\ndump hud\nwait 8\ndump hud\n"
         "press Canvas/DayOver/Continue\nwait 1\ndump hud\n"
         "press Canvas/Top/FeverButton/Body/Button\n" +
         Taps(150) + "dump game\ndump hud\n" + Taps(150) +
         "wait 1\ndump game\n"
         "press Canvas/RVButton/RewardFever\nwait 6\ndump game\n" +
         Taps(200) +
         "wait 2\n"
         "press Canvas/Bottom/AddCat/Button\npress Canvas/Bottom/AddCat/Button\ndump hud\n"
         "press Canvas/Bottom/NextStage\ndump player\nwait 1.5\n"
         "tap-at Park/Characters/Cat\nwait 0.5\npress Canvas/Selector/Inner/Get\nwait 2\n"
         "dump game\ndump player\n";
}

TEST_F(EconomySession, FromTheFirstPlayToTheSecondBoxRepeatsByteForByte) {
  const std::string script = FirstPlayScript();
  const RunResult first = Run(script);
  ASSERT_EQ(first.status, 0) << first.err;
  std::filesystem::remove_all(DataDir());
  const RunResult second = Run(script);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.out, second.out);

  const std::vector<nlohmann::json> d = Dumps(first);
  ASSERT_EQ(d.size(), 14u);
  // The first box is on the field with no money yet; 1001 taps arm the fever button.
  EXPECT_EQ(d[0]["hud"]["money"]["text"], "$0");
  EXPECT_EQ(d[0]["hud"]["fever"]["button"]["bound"], false);
  EXPECT_EQ(d[1]["game"]["feverPoint"], 100.0);
  EXPECT_EQ(d[1]["game"]["feverButtonOn"], true);
  EXPECT_GE(d[1]["game"]["money"], 1001);
  // One level of each upgrade: 120 + 150 + 150.
  for (const char* level : {"upgrade_Income", "upgrade_Speed", "upgrade_Count"})
    EXPECT_EQ(d[2]["player"][level][0], 1) << level;
  EXPECT_EQ(d[2]["player"]["money"], d[1]["game"]["money"].get<int>() - 420);
  // The day's end: the collected money, the continue button after the interstitial, a new day.
  EXPECT_EQ(d[3]["hud"]["day"]["shown"], true);
  EXPECT_EQ(d[3]["hud"]["day"]["continueScale"], 0.0);
  EXPECT_EQ(d[3]["hud"]["day"]["collected"]["text"].get<std::string>().rfind("Collected ", 0), 0u);
  EXPECT_EQ(d[4]["hud"]["day"]["continueScale"], 1.0);
  EXPECT_EQ(d[5]["hud"]["day"]["shown"], false);
  EXPECT_GT(d[5]["hud"]["day"]["dayLeft"].get<double>(), 38.0);
  // The gauge fever empties the gauge value at once and the image at its end, and hides the
  // stage buttons.
  EXPECT_EQ(d[6]["game"]["onFever"], true);
  EXPECT_EQ(d[6]["game"]["feverType"], false);
  EXPECT_EQ(d[6]["game"]["feverPoint"], 0.0);
  EXPECT_EQ(d[7]["hud"]["fever"]["gauge"], 1.0);
  EXPECT_EQ(d[7]["hud"]["fever"]["button"]["shown"], false);
  EXPECT_EQ(d[8]["game"]["onFever"], false);
  // The rewarded fever.
  EXPECT_EQ(d[9]["game"]["onFever"], true);
  EXPECT_EQ(d[9]["game"]["feverType"], true);
  // Both extra cats hide the cat button and offer the next stage at its price.
  EXPECT_EQ(d[10]["hud"]["addCat"]["shown"], false);
  EXPECT_EQ(d[10]["hud"]["nextStage"]["shown"], true);
  EXPECT_EQ(d[10]["hud"]["nextStage"]["price"], "1.40K");
  // The press takes no money; the confirmed choice pays 1,400 and unlocks the second box.
  EXPECT_EQ(d[11]["player"]["catCount"][0], 2);
  EXPECT_EQ(d[12]["game"]["onPlay"], true);
  EXPECT_EQ(d[12]["game"]["activeVCam"], 2);
  EXPECT_EQ(d[13]["player"]["unlockCount"], 1);
  EXPECT_EQ(d[13]["player"]["stageCat"].size(), 2u);
  EXPECT_EQ(d[13]["player"]["money"], d[11]["player"]["money"].get<int>() - 1400);
}

TEST_F(EconomySession, RepeatsByteForByteAndEveryStepShows) {
  const auto reset = [&] {
    SeedSave(kSave);
    dir_.Write("data/prefs.json", "{}");
  };
  const std::string script = Script();
  reset();
  const RunResult first = Run(script);
  ASSERT_EQ(first.status, 0) << first.err;
  reset();
  const RunResult second = Run(script);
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
