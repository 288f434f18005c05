// Long sessions on ten full boxes through the executable: every coin ends (delivered, timed out or
// fallen out), so the coins alive and the process's memory stay bounded through a game hour of
// play and through ten minutes left on the day-over screen, where nothing drops at all; and past
// the authored limit of coins alive a drop takes the oldest loose coin instead of a new one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/catbox_process.h"
#include "app/script_run.h"
#include "field_run.h"
#include "game/field/coin_item.h"

namespace catbox_test {
namespace {

using nlohmann::json;
using CoinBounds = ScriptRun;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow the physics about threefold and their allocator keeps freed memory in
// quarantine: the session is ten game minutes there, and the memory is not measured.
constexpr int kSessionDays = 12;
constexpr bool kMeasureMemory = false;
#else
constexpr int kSessionDays = 72;  // 72 days of 50 s: a game hour
constexpr bool kMeasureMemory = true;
#endif

// Ten boxes, each with all three cats, at the top count level: nine coins per box and drop.
std::string TenFullBoxes() {
  std::string stageCat = "[";
  for (int i = 0; i < 10; ++i)
    stageCat += std::string(i ? ", " : "") + R"({"body": 0, "color": 1, "effect": 0})";
  return R"({"level": 1, "nowStage": 0, "unlockCount": 9, "money": 0, "stageCat": )" + stageCat +
         R"(], "upgrade_Income": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "upgrade_Speed": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "upgrade_Count": [8, 8, 8, 8, 8, 8, 8, 8, 8, 8],
  "catCount": [2, 2, 2, 2, 2, 2, 2, 2, 2, 2], "unable_Vibelate": false, "unable_Sound": false})";
}

// Kilobytes of the process's resident memory now.
std::int64_t ResidentKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

json Coins(LiveCatbox& live) { return json::parse(live.ReadLine(120.0))["field"]["coins"]; }

std::int64_t Alive(const json& coins) {
  return coins["loose"].get<std::int64_t>() + coins["caught"].get<std::int64_t>();
}

// Every coin handed out is alive or has ended in exactly one way.
void ExpectAccounted(const json& coins) {
  EXPECT_EQ(coins["spawned"].get<std::int64_t>() - coins["collected"].get<std::int64_t>() -
                coins["lost"].get<std::int64_t>() - coins["expired"].get<std::int64_t>() -
                coins["reused"].get<std::int64_t>(),
            Alive(coins))
      << coins;
}

TEST_F(CoinBounds, AGameHourOfPlayOnTenBoxesKeepsCoinsAndMemoryBounded) {
  SeedSave(TenFullBoxes());
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send(std::string(kReturningFlags) + "start\n");
  // A day: 40 s of a tap a second, then the day-over screen's interstitial and Continue.
  std::ostringstream day;
  for (int i = 0; i < 40; ++i) day << "tap\nwait 0.97\n";
  // The recorded sounds, haptic requests and log lines are taken each day, as a dumping script
  // takes them, so that the memory measured is the field's.
  day << "dump field\ndump sounds\ndump haptics\ndump log\nwait 9\npress Canvas/DayOver/Continue\n"
         "wait 1\n";
  std::int64_t settledKb = 0;
  std::int64_t peakAlive = 0;
  json last;
  for (int d = 0; d < kSessionDays; ++d) {
    live.Send(day.str());
    last = Coins(live);
    ASSERT_FALSE(last.is_null()) << "day " << d;
    for (int taken = 0; taken < 3; ++taken) live.ReadLine();
    ExpectAccounted(last);
    peakAlive = std::max(peakAlive, Alive(last));
    if (d == 1) settledKb = ResidentKb(live.pid());
  }
  // A tap drops 90 coins; each is delivered within a few seconds or ends, so no more than a few
  // drops' worth is ever alive (coins that hands kept without delivering piled up to ~1,000).
  EXPECT_LE(peakAlive, 3 * 90);
  EXPECT_GT(last["collected"].get<std::int64_t>(), kSessionDays * 40 * 90 * 9 / 10);
  if (kMeasureMemory) {
    const std::int64_t endKb = ResidentKb(live.pid());
    // The headless sound recorder still keeps every sound of the run (about 17 MB in this hour,
    // one "Call" per tap and per delivered coin); the field itself adds nothing after two days.
    EXPECT_LT(endKb - settledKb, 24 * 1024) << settledKb << " kB after two days, " << endKb;
    EXPECT_LT(endKb, 150 * 1024);
  }
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
}

TEST_F(CoinBounds, TenMinutesOnTheDayOverScreenDropNothing) {
  SeedSave(TenFullBoxes());
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send(std::string(kReturningFlags) + "start\nwait 45\ndump hud\ndump field\n");
  ASSERT_EQ(json::parse(live.ReadLine())["hud"]["day"]["shown"], true);
  const json atDayEnd = Coins(live);
  // The idle routine dropped into the boxes during the day; no hand grabbed them.
  EXPECT_GT(Alive(atDayEnd), 0);
  const std::int64_t startKb = ResidentKb(live.pid());
  for (int minute = 1; minute <= 10; ++minute) {
    live.Send("wait 60\ndump field\n");
    const json coins = Coins(live);
    ExpectAccounted(coins);
    EXPECT_EQ(coins["spawned"], atDayEnd["spawned"]) << "minute " << minute;
    EXPECT_EQ(Alive(coins), 0) << "minute " << minute;  // the loose ones timed out
  }
  if (kMeasureMemory) {
    EXPECT_LT(ResidentKb(live.pid()) - startKb, 8 * 1024);
  }
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
}

// A copy of the authored data whose limit of coins alive is `limit`.
std::string AssetsWithCoinLimit(const TempDir& dir, int limit) {
  const std::filesystem::path copy = dir.File("assets");
  std::filesystem::copy(CATBOX_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
  const std::filesystem::path field = copy / "scenes/onPlay/field.json";
  json data = json::parse(ReadFile(field.string()));
  data["pointers"]["coins"]["limit"] = limit;
  std::ofstream(field) << data.dump(1);
  return copy.string();
}

TEST_F(CoinBounds, PastTheLimitADropReusesTheOldestLooseCoin) {
  SeedSave(TenFullBoxes());
  // A limit above the 400 coins the pool makes in advance, so that without it the pool would grow.
  const std::string assets = AssetsWithCoinLimit(dir_, 450);
  // Idle drops only (no grab): 90 coins every 3 s lie in the boxes, five drops reach the limit.
  const RunResult r = Run(std::string(kReturningFlags) +
                              "start\nwait 3.1\ndump field\nwait 12\ndump field\nwait 3\n"
                              "dump field\nwait 3\ndump field\n",
                          {"--assets", assets});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 4u);
  struct Expected {
    std::int64_t spawned, alive, reused;
  };
  const Expected table[] = {{90, 90, 0}, {450, 450, 0}, {540, 450, 90}, {630, 450, 180}};
  for (std::size_t i = 0; i < d.size(); ++i) {
    const json coins = d[i]["field"]["coins"];
    EXPECT_EQ(coins["spawned"], table[i].spawned) << i;
    EXPECT_EQ(Alive(coins), table[i].alive) << i;
    EXPECT_EQ(coins["reused"], table[i].reused) << i;
    ExpectAccounted(coins);
    // The pool made 400 coins in advance and grew to the limit, never past it.
    EXPECT_LE(coins["pooled"].get<std::int64_t>() + Alive(coins), 450) << i;
  }
}

using CoinLimit = FieldRun;

TEST_F(CoinLimit, TheCoinsReusedAreTheOldestLooseOnes) {
  Launch(TenFullBoxes());
  Clicker().coinLimit = 100;
  Seconds(3.1);  // the first idle drop: 90 coins
  ASSERT_EQ(Clicker().liveCoins().size(), 90u);
  const double firstDrop = Clicker().liveCoins().front()->dropTime;
  Seconds(3.0);  // the second: 80 of its 90 coins make room by taking back first-drop coins
  ASSERT_EQ(Clicker().liveCoins().size(), 100u);
  EXPECT_EQ(Clicker().reused, 80);
  int fromFirst = 0;
  for (const catbox::CoinItem* coin : Clicker().liveCoins())
    if (coin->dropTime == firstDrop) ++fromFirst;
  EXPECT_EQ(fromFirst, 10);
}

}  // namespace
}  // namespace catbox_test
