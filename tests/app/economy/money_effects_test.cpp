// The floating number of a collected coin and the money-particle burst in the launched game.
#include <gtest/gtest.h>

#include "game/hud/floating_money.h"
#include "game/hud/money_label_and_burst.h"
#include "game/runtime/pool_manager.h"
#include "launched_game.h"
#include "platform/query.h"

namespace catbox_test {
namespace {

// Drives the money effects directly on a launched game and checks the player's money, the live
// floating numbers and the pools' idle counts. Money is read straight after each call, before any
// frame runs, to separate what is paid at once from what arrives during the later wait.
class MoneyEffects : public LaunchedGame {
 protected:
  static int Idle(const char* key) {
    return static_cast<int>(catbox::PoolManager::inst->items.at(key).Count());
  }
  // The floating numbers now shown, in hierarchy order of the live objects.
  static std::vector<catbox::FXMoney*> Shown() {
    return platform::Query::Components<catbox::FXMoney>();
  }
};

TEST_F(MoneyEffects, ACoinsNumberRisesAtItsBoxAndTheMoneyComesAtOnce) {
  Launch(SaveWith(0));
  const struct {
    int box;
    // x may fall within 0.17 either side of a centre (0, -0.5 and -1 here), while z must match.
    float xLow, xHigh, z;
  } cases[] = {
      {0, -0.17f, 0.17f, -0.17f}, {4, -0.67f, -0.33f, -0.67f}, {7, -1.17f, -0.83f, -0.67f}};
  int money = 0;
  for (const auto& c : cases) {
    game().FXMoney(5, c.box);
    money += 5;
    EXPECT_EQ(player().money, money);
    const platform::Vec3 at = game().moneyPos;
    EXPECT_GE(at.x, c.xLow) << "box " << c.box;
    EXPECT_LE(at.x, c.xHigh) << "box " << c.box;
    EXPECT_FLOAT_EQ(at.z, c.z) << "box " << c.box;
  }
  // No frame has run since the three calls, so all three numbers are still live.
  std::vector<catbox::FXMoney*> shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]->text_Price->text, "5");
  Wait(1.5);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Idle("FX_Money"), 20);
}

TEST_F(MoneyEffects, ParticlesCarryTwentyFiveEachAndTheRestComesAtOnce) {
  Launch(SaveWith(0));
  const struct {
    // At 25 per particle, 1010 gives 40 particles carrying 1000, and the remaining 10 is paid at
    // once.
    int coin, particles, atOnce;
  } cases[] = {{100, 4, 0}, {1010, 40, 10}, {10, 0, 10}, {1, 0, 1}};
  catbox::AddMoneyEffecter& effects = *game().addMoneyEffecter;
  for (const auto& c : cases) {
    player().money = 0;
    const int idle = Idle("MoneyParticle");
    effects.GetMoneyEvent(c.coin);
    EXPECT_EQ(player().money, c.atOnce) << c.coin;
    // The idle count stops at 0 when a burst needs more particles than the pool holds.
    EXPECT_EQ(std::max(idle - c.particles, 0), Idle("MoneyParticle")) << c.coin;
    Wait(2.5);
    EXPECT_EQ(player().money, c.coin) << c.coin;
  }
  game().useMoneyFX = false;
  player().money = 0;
  effects.GetMoneyEvent(1010);
  EXPECT_EQ(player().money, 1010);
}

}  // namespace
}  // namespace catbox_test
