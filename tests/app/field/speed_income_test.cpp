// The speed upgrade through the executable: whatever the level, the hands still catch the coins,
// so 150 taps earn no less at a higher level than at a lower one (the animations stop speeding up
// where a grab would cross coins between two physics steps; the level and price go on).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/catbox_process.h"
#include "app/script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;
using SpeedIncome = ScriptRun;

// One box with its one cat, every level 0 but speed.
std::string SaveAtSpeed(int level) {
  std::string speeds = "[";
  for (int i = 0; i < 10; ++i) speeds += (i ? ", " : "") + std::to_string(level);
  return R"({"level": 1, "nowStage": 0, "unlockCount": 0, "money": 0,
  "stageCat": [ { "body": 0, "color": 1, "effect": 0 } ],
  "upgrade_Income": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "upgrade_Speed": )" +
         speeds + R"(],
  "upgrade_Count": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "catCount": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "unable_Vibelate": false, "unable_Sound": false})";
}

// 150 taps about six a second, then grabs with the Q key (no new coins) until the boxes are
// empty, so the money counts every coin the taps and the idle routine dropped that a hand took.
// A coin can fall back from a hand a few times before one carries it off: eight grabs leave
// room for that.
std::string TapsThenSweeps() {
  std::ostringstream s;
  s << kReturningFlags << "start\n";
  for (int i = 0; i < 150; ++i) s << "tap\nwait 0.125\n";
  s << "wait 3\n";
  for (int i = 0; i < 8; ++i) s << "key q\nwait 2.5\n";
  s << "dump game\ndump field\n";
  return s.str();
}

TEST_F(SpeedIncome, AHigherSpeedLevelNeverEarnsLess) {
  const int levels[] = {0, 10, 40, 200, 1000, 1100, 1400, 1600, 100000};
  std::int64_t previous = 0;
  for (int level : levels) {
    SeedSave(SaveAtSpeed(level));
    const RunResult r = Run(TapsThenSweeps());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> d = Dumps(r);
    ASSERT_EQ(d.size(), 2u);
    const std::int64_t money = d[0]["game"]["money"];
    const json coins = d[1]["field"]["coins"];
    EXPECT_GE(money, previous) << "speed level " << level;
    // Every dropped coin became money: none was crossed by a hand too fast to catch it.
    EXPECT_EQ(money, coins["spawned"].get<std::int64_t>()) << "speed level " << level << coins;
    previous = money;
  }
  EXPECT_GE(previous, 150);
}

}  // namespace
}  // namespace catbox_test
