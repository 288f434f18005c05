// The authored economy plays as intended: a player who taps three times a second and buys the
// cheapest useful purchase (income, count, an extra cat or the next stage) as soon as the money
// covers it gets the second box within about five minutes, the last stage after a few hours, and
// never waits more than about three minutes for the next purchase.
//
// The session is played on the authored tables with the game's own price and charge rules. Its
// money model: every tap drops count level + 1 coins into each unlocked box and the idle routine
// the same every 3 s; every coin is collected at the income level + 1; fever and the speed
// upgrade, which only make the boxes grab sooner, are left out, and each stage's park choice costs
// five seconds. The session's days end every 40 s with a break of eight seconds in which taps
// land on the day-over screen (its 1.5 s wait, the interstitial's five seconds of viewing, the
// continue button's growth and the press); the first next stage stops the day, and nothing starts
// one again in the same session. The timeline is printed for the notes of a balance change.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/hud/upgrade_manager.h"

namespace {

struct Tables {
  double baseIncome = 0;
  std::vector<double> baseCount;
  std::vector<int> moreCat, stage;
  int stages = 0;
};

Tables Authored() {
  std::ifstream in(std::string(CATBOX_ASSETS_DIR) + "/scenes/onPlay/state.json");
  const nlohmann::json data = nlohmann::json::parse(in).at("dataManager");
  Tables t;
  t.baseIncome = data.at("base_Income").get<double>();
  t.baseCount = data.at("base_Count").get<std::vector<double>>();
  t.moreCat = data.at("price_MoreCat").get<std::vector<int>>();
  t.stage = data.at("price_Stage").get<std::vector<int>>();
  t.stages = data.at("maximizeStageSize").get<int>();
  return t;
}

struct Milestone {
  double time;
  std::string what;
};

struct Session {
  std::vector<Milestone> milestones;
  double longestWait = 0;
  double longestWaitAt = 0;
  bool finished = false;
};

Session Play(const Tables& t, double limitSeconds) {
  constexpr double kTap = 1.0 / 3.0;
  constexpr double kIdleCoin = 3.0;
  constexpr double kParkChoice = 5.0;
  constexpr double kDay = 40.0;
  constexpr double kDayBreak = 8.0;
  Session s;
  long long money = 0;
  int income = 0, count = 0, unlock = 0, cats = 0;
  double time = 0, lastBuy = 0, nextIdle = kIdleCoin, dayEnds = kDay;
  bool days = true;
  while (time < limitSeconds) {
    const long long drop = static_cast<long long>(unlock + 1) * (count + 1) * (income + 1);
    time += kTap;
    if (days && time >= dayEnds) {
      time += kDayBreak;
      dayEnds = time + kDay;
    }
    money += drop;
    for (; nextIdle <= time; nextIdle += kIdleCoin) money += drop;
    for (;;) {
      enum { Income, Count, Cat, Stage } kind = Income;
      long long price = catbox::UpgradeManager::ChargeOf(
          catbox::UpgradeManager::GrowingPrice(t.baseIncome, income, 0.175f));
      if (count < static_cast<int>(t.baseCount.size()) &&
          catbox::UpgradeManager::ChargeOf(t.baseCount[count]) < price) {
        kind = Count;
        price = catbox::UpgradeManager::ChargeOf(t.baseCount[count]);
      }
      if (cats < 2 && t.moreCat.at(2 * unlock + cats) < price) {
        kind = Cat;
        price = t.moreCat.at(2 * unlock + cats);
      } else if (cats == 2 && unlock + 1 < t.stages && t.stage.at(unlock) < price) {
        kind = Stage;
        price = t.stage.at(unlock);
      }
      if (money < price) break;
      money -= price;
      if (time - lastBuy > s.longestWait) {
        s.longestWait = time - lastBuy;
        s.longestWaitAt = time;
      }
      lastBuy = time;
      switch (kind) {
        case Income:
          ++income;
          break;
        case Count:
          ++count;
          break;
        case Cat:
          ++cats;
          s.milestones.push_back(
              {time, "cat " + std::to_string(cats) + " of box " + std::to_string(unlock + 1)});
          break;
        case Stage:
          ++unlock;
          cats = 0;
          days = false;
          s.milestones.push_back({time, "box " + std::to_string(unlock + 1)});
          time += kParkChoice;
          break;
      }
    }
    if (unlock + 1 == t.stages && cats == 2) {
      s.finished = true;
      break;
    }
  }
  return s;
}

double TimeOf(const Session& s, const std::string& what) {
  for (const Milestone& m : s.milestones)
    if (m.what == what) return m.time;
  return -1;
}

TEST(Balance, TheAuthoredTablesPaceASteadyTapper) {
  const Tables tables = Authored();
  const Session s = Play(tables, 8 * 3600.0);
  for (const Milestone& m : s.milestones)
    std::printf("%8.0f s %7.1f min  %s\n", m.time, m.time / 60.0, m.what.c_str());
  std::printf("longest wait for a purchase: %.0f s (at %.0f s)\n", s.longestWait, s.longestWaitAt);

  ASSERT_TRUE(s.finished) << "the last box and its cats are not reached within 8 hours";
  const double second = TimeOf(s, "box 2");
  EXPECT_GT(second, 120.0);
  EXPECT_LT(second, 360.0);
  const double last = TimeOf(s, "box " + std::to_string(tables.stages));
  EXPECT_GT(last, 2 * 3600.0);
  EXPECT_LT(last, 5 * 3600.0);
  EXPECT_LE(s.longestWait, 180.0);
}

}  // namespace
