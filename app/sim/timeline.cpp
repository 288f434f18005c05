/*
 * Takes snapshots of the running game and works out results from the recorded ones. SampleNow
 * reads the live managers, so it needs a running game to give more than zeros. The other functions
 * use only the Timeline passed in and work after the game has ended.
 */
#include "app/sim/timeline.h"

#include <cstdio>

#include "game/field/box_object.h"
#include "game/field/clicker_main_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"

namespace app {

Sample SampleNow(double time, int purchases, int adverts) {
  Sample s;
  s.time = time;
  s.purchases = purchases;
  s.adverts = adverts;
  if (const catbox::DataManager* data = catbox::DataManager::inst) {
    const catbox::PlayerData& p = data->player;
    // A missing entry or an index out of range reads as level 0.
    const auto at = [](const std::vector<int>& v, int i) {
      return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
    };
    s.money = p.money;
    // unlockCount is zero-based, so 0 unlocks means stage 1. The upgrade levels below belong to
    // the stage being played, the cats to the newest one.
    s.stage = p.unlockCount + 1;
    s.income = at(p.upgrade_Income, p.nowStage);
    s.speed = at(p.upgrade_Speed, p.nowStage);
    s.count = at(p.upgrade_Count, p.nowStage);
    s.cats = at(p.catCount, p.unlockCount);
    s.chosen = !p.stageCat.empty();
  }
  if (const catbox::GameManager* game = catbox::GameManager::inst)
    for (const catbox::BoxObject* box : game->boxs)
      if (box && box->gameObject().activeInHierarchy()) ++s.boxes;
  if (const catbox::ClickerMainManager* clicker = catbox::ClickerMainManager::inst)
    s.coins = static_cast<int>(clicker->liveCoins().size());
  return s;
}

std::string TimelineCsv(const Timeline& timeline) {
  std::string out =
      "time_s,money,purchases,stage,boxes,income_level,speed_level,count_level,cats,coins_alive,"
      "adverts\n";
  char line[256];
  for (const Sample& s : timeline.samples) {
    // The values have to follow the order of the header's columns.
    std::snprintf(line, sizeof line, "%.2f,%lld,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", s.time, s.money,
                  s.purchases, s.stage, s.boxes, s.income, s.speed, s.count, s.cats, s.coins,
                  s.adverts);
    out += line;
  }
  return out;
}

// With the first choice sampled at 12.5 s and stages bought at 90 s and 300 s, the result is 12.5,
// 90, 300.
std::vector<double> BoxTimes(const Timeline& timeline) {
  std::vector<double> times;
  // The first box arrives with the first park choice, which the timeline samples.
  for (const Sample& s : timeline.samples)
    if (s.chosen) {
      times.push_back(s.time);
      break;
    }
  for (const Purchase& p : timeline.purchases)
    if (p.kind == PurchaseKind::Stage) times.push_back(p.time);
  return times;
}

// Relies on purchases being in time order. With purchases at 10 and 40 and an end of 100 the gaps
// are 10, 30 and 60, so it returns 60 with `at` 100. Of equal gaps the earliest is kept.
double LongestWait(const Timeline& timeline, double end, double& at) {
  double last = 0.0, longest = 0.0;
  at = 0.0;
  const auto consider = [&](double t) {
    if (t - last > longest) {
      longest = t - last;
      at = t;
    }
    last = t;
  };
  for (const Purchase& p : timeline.purchases) consider(p.time);
  consider(end);
  return longest;
}

}  // namespace app
