// What the HUD shows and what a press does, through the executable driven line by line: "Get" and
// "Skip" answer one opening of the selector however often they are pressed while it closes, the
// cat counter follows the cats of the newest box, the upgrade lock marks follow money that comes
// without a tap, and every floating number rises from the box whose coin earned it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/catbox_process.h"
#include "app/script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;
using HudSession = ScriptRun;

constexpr const char* kGet = "Canvas/Selector/Inner/Get";
constexpr const char* kSkip = "Canvas/Selector/Inner/Skip";

// A returning player's save: `boxes` stages chosen, `money`, `extraCats` bought for every box.
std::string Save(int money, int boxes, int extraCats) {
  std::ostringstream s;
  s << R"({"level": 1, "nowStage": 0, "unlockCount": )" << boxes - 1 << R"(, "money": )" << money
    << R"(, "stageCat": [)";
  for (int i = 0; i < boxes; ++i)
    s << (i ? ", " : "") << R"({"body": 0, "color": )" << i % 8 << R"(, "effect": 0})";
  const std::string zeros = "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]";
  std::string cats = "[";
  for (int i = 0; i < 10; ++i) cats += (i ? ", " : "") + std::to_string(extraCats);
  cats += "]";
  s << R"(], "upgrade_Income": )" << zeros << R"(, "upgrade_Speed": )" << zeros
    << R"(, "upgrade_Count": )" << zeros << R"(, "catCount": )" << cats
    << R"(, "unable_Vibelate": false, "unable_Sound": false})";
  return s.str();
}

json Read(LiveCatbox& live, const char* what) {
  const std::string line = live.ReadLine();
  EXPECT_FALSE(line.empty()) << "no dump of " << what;
  return line.empty() ? json() : json::parse(line)[what];
}

// Taps the first park cat where it stands and waits for the selector to have opened.
void SelectFirstParkCat(LiveCatbox& live) { live.Send("tap-at Park/Characters/Cat\nwait 0.5\n"); }

TEST_F(HudSession, GetAndSkipAnswerOneOpeningOfTheSelectorPressedOnEveryFrameOfItsClose) {
  struct Case {
    const char* name;
    bool firstPlay;
    std::size_t cats;  // stageCat entries after the choice
    int unlockCount;
    int money;
  };
  // The first box costs nothing; the second costs the first stage price, 1,400.
  const Case cases[] = {{"first play", true, 1, 0, 0}, {"next stage", false, 2, 1, 100000 - 1400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.firstPlay) dir.Write("Load.json", Save(100000, 1, 2));
    LiveCatbox live({"--headless", "--data-dir", dir.path(), "--script", "-"});
    if (!c.firstPlay) live.Send(std::string(kReturningFlags));
    live.Send(c.firstPlay ? "start\n" : "start\npress Canvas/Bottom/NextStage\nwait 1\n");
    SelectFirstParkCat(live);
    // The selector shrinks for 0.4 s (24 frames) after the first "Get" and hides.
    std::string presses = std::string("press ") + kGet + "\n";
    for (int frame = 0; frame < 26; ++frame)
      presses += std::string("press ") + kGet + "\npress " + kSkip + "\nframes 1\n";
    live.Send(presses + "wait 2\ndump player\ndump field\n");
    const json player = Read(live, "player");
    EXPECT_EQ(player["stageCat"].size(), c.cats);
    EXPECT_EQ(player["unlockCount"], c.unlockCount);
    EXPECT_EQ(player["money"], c.money);
    const json boxes = Read(live, "field")["boxes"];
    EXPECT_EQ(boxes[static_cast<std::size_t>(c.unlockCount)]["active"], true);
    live.Send("quit\n");
    EXPECT_EQ(live.Finish(), 0);
  }
}

TEST_F(HudSession, TheCatCounterFollowsTheNewestBoxThroughPurchasesAndANewStage) {
  SeedSave(Save(100000, 1, 0));
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send(std::string(kReturningFlags) + "start\ndump hud\n");
  EXPECT_EQ(Read(live, "hud")["catCounter"]["text"], "1/3");
  live.Send("press Canvas/Bottom/AddCat/Button\ndump hud\n");
  EXPECT_EQ(Read(live, "hud")["catCounter"]["text"], "2/3");
  live.Send("press Canvas/Bottom/AddCat/Button\ndump hud\n");
  EXPECT_EQ(Read(live, "hud")["catCounter"]["text"], "3/3");
  live.Send("press Canvas/Bottom/NextStage\nwait 1\n");
  SelectFirstParkCat(live);
  // As the HUD comes back for the new stage, its box has its one cat.
  live.Send(std::string("press ") + kGet + "\nwait 0.45\ndump hud\n");
  const json hud = Read(live, "hud");
  EXPECT_EQ(hud["topAlpha"], 1.0);
  EXPECT_EQ(hud["catCounter"]["text"], "1/3");
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
}

TEST_F(HudSession, LockMarksFollowMoneyThatArrivesWithoutATap) {
  // One short of the first income level ($120); the auto-clicker brings the rest, no tap is made.
  SeedSave(Save(119, 1, 0));
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send(std::string(kReturningFlags) + "start\ndump hud\n");
  EXPECT_EQ(Read(live, "hud")["upgrades"][0]["locked"], true);
  // The rewarded advert is ready some seconds after the start; its reward runs the auto-clicker.
  live.Send("wait 8\npress Canvas/RVButton/AutoClicker\n");
  int money = 119;
  for (int second = 0; second < 40 && money < 120; ++second) {
    live.Send("wait 1\ndump game\n");
    money = Read(live, "game")["money"].get<int>();
  }
  ASSERT_GE(money, 120);
  live.Send("frames 1\ndump hud\n");
  EXPECT_EQ(Read(live, "hud")["upgrades"][0]["locked"], false);
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
}

TEST_F(HudSession, EveryFloatingNumberRisesFromABoxAndEachOfTenBoxesShowsItsOwn) {
  std::ifstream field(std::string(CATBOX_ASSETS_DIR) + "/scenes/onPlay/field.json");
  const json positions = json::parse(field)["boxs"]["positions"];
  ASSERT_EQ(positions.size(), 10u);
  SeedSave(Save(0, 10, 0));
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send(std::string(kReturningFlags) + "start\ntap\n");
  std::set<std::size_t> boxesWithNumbers;
  std::size_t numbers = 0;
  for (int step = 0; step < 40; ++step) {
    live.Send("frames 5\ndump hud\n");
    const json hud = Read(live, "hud");
    for (const json& n : hud["moneyNumbers"]) {
      ++numbers;
      const double x = n["position"][0], z = n["position"][2];
      std::size_t over = positions.size();
      for (std::size_t b = 0; b < positions.size(); ++b)
        if (std::abs(x - positions[b][0].get<double>()) <= 0.1701 &&
            std::abs(z - positions[b][2].get<double>()) <= 1e-4)
          over = b;
      ASSERT_LT(over, positions.size())
          << "a number at x " << x << ", z " << z << " is over no box";
      boxesWithNumbers.insert(over);
    }
  }
  EXPECT_GT(numbers, 10u);
  EXPECT_EQ(boxesWithNumbers.size(), 10u);  // the fourth row's box among them
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
}

}  // namespace
}  // namespace catbox_test
