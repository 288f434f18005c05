// The day after "Next Stage", through the executable: once the park's choice has put the new
// stage's box on the field a new day runs, it ends with the day-over screen and its interstitial
// offer, and the idle coins keep their one routine (one drop per box every three seconds).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/catbox_process.h"
#include "app/script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;
using NextStageDay = ScriptRun;

// The first stage with both extra cats and money for the next one.
constexpr const char* kFullFirstStage = R"({
  "level": 1, "nowStage": 0, "unlockCount": 0, "money": 1000000,
  "stageCat": [ { "body": 0, "color": 1, "effect": 0 } ],
  "upgrade_Income": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "upgrade_Speed": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "upgrade_Count": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "catCount": [2, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "unable_Vibelate": false, "unable_Sound": false
})";

json Next(LiveCatbox& live) { return json::parse(live.ReadLine()); }

TEST_F(NextStageDay, TheNewStagesBoxStartsADayThatEndsWithTheDayOverScreen) {
  SeedSave(kFullFirstStage);
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send(std::string(kReturningFlags) + "start\npress Canvas/Bottom/NextStage\nwait 1.5\n" +
            "dump hud\n");
  EXPECT_EQ(Next(live)["hud"]["day"]["dayLeft"], nullptr);  // the park: no day runs
  live.Send(
      "tap-at Park/Characters/Cat\nwait 0.5\npress Canvas/Selector/Inner/Get\nwait 2\n"
      "dump player\ndump game\ndump hud\ndump field\n");
  ASSERT_EQ(Next(live)["player"]["unlockCount"], 1);
  ASSERT_EQ(Next(live)["game"]["onPlay"], true);
  const json day = Next(live)["hud"]["day"];
  ASSERT_TRUE(day["dayLeft"].is_number()) << day;
  EXPECT_GT(day["dayLeft"].get<double>(), 35.0);
  EXPECT_EQ(day["shown"], false);

  // Thirty seconds without a tap: ten idle drops into each of the two boxes, from one routine.
  const std::int64_t before = Next(live)["field"]["coins"]["spawned"];
  live.Send("wait 30\ndump field\nwait 12\ndump hud\ndump sdk\n");
  EXPECT_EQ(Next(live)["field"]["coins"]["spawned"].get<std::int64_t>() - before, 10 * 2);
  const json over = Next(live)["hud"]["day"];
  EXPECT_EQ(over["shown"], true) << over;
  EXPECT_EQ(over["dayLeft"], nullptr);
  // The first day ended early with the press; the new stage's day offers the one interstitial.
  int offers = 0;
  const json sdk = Next(live);
  for (const json& record : sdk["sdk"])
    if (record["name"] == "ShowInterstitial") ++offers;
  EXPECT_EQ(offers, 1);
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
}

}  // namespace
}  // namespace catbox_test
