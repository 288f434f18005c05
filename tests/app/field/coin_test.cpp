// Coins on the authored field: how many a tap drops and which look they show, taps that drop
// nothing, the road from the drop point through the hands to the collector within the time the
// scene promises, the worth at arrival, and the coin accounting of every frame.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "field_run.h"
#include "game/field/box_object.h"
#include "game/field/coin_item.h"
#include "game/runtime/pool_manager.h"
#include "platform/ui.h"

namespace catbox_test {
namespace {

using CoinRun = FieldRun;

std::size_t Pooled() { return catbox::PoolManager::inst->items.at("Coin").Count(); }

// spawned - collected - lost = loose + caught, and every coin made is on the field or pooled.
void ExpectAccounting(const catbox::ClickerMainManager& clicker, std::size_t made) {
  const auto live = static_cast<std::int64_t>(clicker.liveCoins().size());
  ASSERT_EQ(clicker.spawned - clicker.collected - clicker.lost, live);
  ASSERT_EQ(static_cast<std::size_t>(live) + Pooled(), made);
}

TEST_F(CoinRun, CountAndLookFollowTheFocusedStagesLevelsAndTheFeverKind) {
  Launch(ReturningSave(0, 0));
  struct Case {
    int count, income;
    bool fever, rewarded;
    int coins, look;
  };
  for (const Case c : {Case{0, 0, false, false, 1, 0},
                       {0, 14, true, true, 3, 0},
                       {0, 15, true, false, 1, 1},
                       {3, 29, false, true, 4, 1},
                       {5, 209, true, true, 8, 13},
                       {1, 210, false, false, 2, 14},
                       {1, 5000, false, false, 2, 14}}) {
    Player().upgrade_Count[0] = c.count;
    Player().upgrade_Income[0] = c.income;
    Game().onFever = c.fever;
    Game().feverType = c.rewarded;
    EXPECT_EQ(Clicker().CoinCount(), c.coins) << c.count << " " << c.fever << c.rewarded;
    EXPECT_EQ(Clicker().CoinLevelReturner(), c.look) << c.income;
  }
}

TEST_F(CoinRun, ATapDropsCountCoinsAtEveryUnlockedBoxAndTheBoxesGrabLater) {
  Launch(ReturningSave(2, 0, 0, 0, 1));
  Game().StopRoutine(Game()._AutoCoinSpawnner);
  TapField();
  EXPECT_EQ(Clicker().spawned, 6);
  int perBox[3] = {0, 0, 0};
  for (const catbox::CoinItem* coin : Clicker().liveCoins()) {
    ++perBox[coin->boxIndex];
    EXPECT_FALSE(coin->check);
    EXPECT_EQ(coin->coins[0]->activeSelf(), true);
  }
  EXPECT_EQ(perBox[0], 2);
  EXPECT_EQ(perBox[1], 2);
  EXPECT_EQ(perBox[2], 2);
  Seconds(0.6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Game().boxs[static_cast<std::size_t>(i)]->grabs, 0);
  Seconds(0.2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Game().boxs[static_cast<std::size_t>(i)]->grabs, 1);
  EXPECT_EQ(Game().boxs[3]->grabs, 0);
}

TEST_F(CoinRun, TapsOutsidePlayOrOnAControlDropNothing) {
  Launch(ReturningSave(0, 0));
  Game().StopRoutine(Game()._AutoCoinSpawnner);
  Game().onPlay = false;
  TapField();
  EXPECT_EQ(Clicker().spawned, 0);
  EXPECT_EQ(Game().feverPoint, 0.0f);
  Game().onPlay = true;
  platform::GameObject* button = platform::GameObject::Find("Canvas/Bottom/Upgrades/Income");
  ASSERT_NE(button, nullptr);
  platform::Vec2 centre, half;
  button->GetComponent<platform::UIRect>()->ScreenRect(centre, half);
  Tap(centre);
  EXPECT_EQ(Clicker().spawned, 0);
  EXPECT_EQ(Game().feverPoint, 0.0f);
  TapField();
  EXPECT_EQ(Clicker().spawned, 1);
  EXPECT_GT(Game().feverPoint, 0.0f);
}

TEST_F(CoinRun, NearlyEveryCoinOfATapReachesTheCollectorWithinFiveSeconds) {
  // The top count level is the length of the count upgrade's price table.
  std::ifstream state(std::string(CATBOX_ASSETS_DIR) + "/scenes/onPlay/state.json");
  const int topCount =
      static_cast<int>(nlohmann::json::parse(state)["dataManager"]["base_Count"].size());
  for (const auto& [boxes, count] : {std::pair{0, 0}, {9, 0}, {9, topCount}}) {
    Launch(ReturningSave(boxes, 0, 0, 0, count, 2));
    Game().StopRoutine(Game()._AutoCoinSpawnner);
    TapField();
    const std::int64_t dropped = Clicker().spawned;
    EXPECT_EQ(dropped, (boxes + 1) * (count + 1));
    Seconds(5.0);
    EXPECT_GE(static_cast<double>(Clicker().collected), 0.95 * static_cast<double>(dropped))
        << boxes + 1 << " boxes, count level " << count;
    EXPECT_EQ(Clicker().lost, 0);
    EXPECT_EQ(Player().money, Clicker().collected);
    TearDown();
  }
}

TEST_F(CoinRun, ACoinIsWorthTheIncomeOfTheMomentItArrives) {
  Launch(ReturningSave(0, 0));
  Game().StopRoutine(Game()._AutoCoinSpawnner);
  TapField();
  Seconds(0.3);
  Player().upgrade_Income[0] = 4;  // bought while the coin falls
  Seconds(3.0);
  EXPECT_EQ(Clicker().collected, 1);
  EXPECT_EQ(Player().money, 5);
}

TEST_F(CoinRun, SteadyTappingNeverLosesACoinAndTheAccountingHoldsEveryFrame) {
  Launch(ReturningSave(9, 0, 0, 0, 3, 2));
  std::size_t made = Pooled();
  for (int frame = 0; frame < 60 * 4; ++frame) {
    if (frame % 8 == 0)
      TapField();  // a tap takes two frames: 7.5 taps a second
    else
      Frames(1);
    made = std::max(made, Pooled() + Clicker().liveCoins().size());
    ExpectAccounting(Clicker(), made);
  }
  EXPECT_EQ(Clicker().lost, 0);
  EXPECT_GT(Clicker().collected, 0.8 * static_cast<double>(Clicker().spawned));
}

}  // namespace
}  // namespace catbox_test
