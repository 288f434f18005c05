// Upgrade prices and purchases through the launched game's HUD: the single-precision prices, the
// whole amounts charged, the lock marks that compare the real price, "MAX" at the end of the
// count table, and saves that hold levels outside the tables.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/hud/upgrade_manager.h"
#include "launched_game.h"
#include "platform/log.h"

namespace catbox_test {
namespace {

constexpr const char* kIncome = "Canvas/Bottom/Upgrades/Income";
constexpr const char* kSpeed = "Canvas/Bottom/Upgrades/Speed";
constexpr const char* kCount = "Canvas/Bottom/Upgrades/Count";

class Upgrades : public LaunchedGame {
 protected:
  // Both bases 100, a two-level count table; the buttons show the new tables.
  void UseSmallTables() {
    data().base_Income = 100;
    data().base_Speed = 100;
    data().base_Count = {100, 300};
    game().upgradeManager->SetButtons();
  }
  static std::string Price(const char* button) { return TextAt(std::string(button) + "/Price"); }
  static bool Locked(const char* button) { return Shown(std::string(button) + "/Locked"); }
};

TEST_F(Upgrades, PricesShowTheRealNumberAndChargeItsWholePart) {
  Launch(SaveWith(0));
  UseSmallTables();
  const struct {
    int level;
    const char* incomeText;
    int incomeCharge;
    const char* speedText;
    int speedCharge;
  } cases[] = {
      {0, "$100", 100, "$100", 100},      {1, "$217", 217, "$225", 225},
      {2, "$470", 469, "$500", 500},      {3, "$757", 757, "$825", 825},
      {10, "3.75K", 3750, "4.50K", 4500},
  };
  catbox::UpgradeManager& upgrades = *game().upgradeManager;
  for (const auto& c : cases) {
    player().upgrade_Income[0] = c.level;
    player().upgrade_Speed[0] = c.level;
    upgrades.SetButtons();
    EXPECT_EQ(Price(kIncome), c.incomeText) << "level " << c.level;
    EXPECT_EQ(Price(kSpeed), c.speedText) << "level " << c.level;
    EXPECT_EQ(catbox::UpgradeManager::ChargeOf(upgrades.ReturnAddIncomePrice()), c.incomeCharge)
        << "level " << c.level;
    EXPECT_EQ(catbox::UpgradeManager::ChargeOf(upgrades.ReturnAddSpeedPrice()), c.speedCharge)
        << "level " << c.level;
  }
  EXPECT_EQ(catbox::UpgradeManager::ChargeOf(1e30), std::numeric_limits<int>::max());
}

TEST_F(Upgrades, ALockedButtonStillBuysWhenTheMoneyEqualsTheWholePrice) {
  Launch(SaveWith(217));
  UseSmallTables();
  player().upgrade_Income[0] = 1;  // 217.4999997
  game().upgradeManager->SetButtons();
  EXPECT_TRUE(Locked(kIncome));

  EXPECT_EQ(Press(kIncome), platform::ClickResult::Clicked);
  EXPECT_EQ(player().money, 0);
  EXPECT_EQ(player().upgrade_Income[0], 2);
  EXPECT_EQ(TextAt("Canvas/Top/MoneyText"), "$0");
  EXPECT_EQ(Price(kIncome), "$470");
  // The purchase saved before the buttons refreshed: the file already holds both changes.
  const std::string saved = SaveText();
  EXPECT_NE(saved.find("\"money\": 0"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"upgrade_Income\": [\n    2"), std::string::npos) << saved;
}

TEST_F(Upgrades, AShortPressChangesNothingAndMoneyBetweenTapsLeavesTheMarks) {
  Launch(SaveWith(99));
  UseSmallTables();
  const std::string before = SaveText();
  for (const char* button : {kIncome, kSpeed, kCount}) {
    EXPECT_TRUE(Locked(button)) << button;
    Press(button);
  }
  EXPECT_EQ(player().money, 99);
  EXPECT_EQ(SaveText(), before);
  // Money that arrives without a tap or purchase leaves the marks as they were.
  game().AddMoney(1000);
  EXPECT_TRUE(Locked(kIncome));
  game().upgradeManager->SetButtonLocked();
  EXPECT_FALSE(Locked(kIncome));
}

TEST_F(Upgrades, TheCountUpgradeEndsAtItsTableWithMax) {
  Launch(SaveWith(10000));
  UseSmallTables();
  EXPECT_EQ(Press(kCount), platform::ClickResult::Clicked);
  EXPECT_EQ(Price(kCount), "$300");
  EXPECT_EQ(Press(kCount), platform::ClickResult::Clicked);
  EXPECT_EQ(player().upgrade_Count[0], 2);
  EXPECT_EQ(player().money, 10000 - 100 - 300);
  EXPECT_EQ(Price(kCount), "MAX");
  EXPECT_TRUE(Locked(kCount));
  Press(kCount);
  EXPECT_EQ(player().upgrade_Count[0], 2);
  EXPECT_EQ(player().money, 9600);
  game().upgradeManager->SetButtonLocked();  // as the next field tap does
  EXPECT_TRUE(Locked(kCount));
}

TEST_F(Upgrades, LevelsOutsideTheTablesNeitherIndexNorCharge) {
  std::string save = SaveWith(5000);
  save.replace(save.find("\"upgrade_Count\":[0]"), 19, "\"upgrade_Count\":[99]");
  Launch(save);
  EXPECT_EQ(player().upgrade_Count[0], 8);  // loading cuts it to the table's "MAX" level
  EXPECT_EQ(Price(kCount), "MAX");
  // A level past the table in the record in memory neither indexes the table nor charges.
  player().upgrade_Count[0] = 99;
  game().upgradeManager->SetButtons();
  EXPECT_EQ(Price(kCount), "MAX");
  EXPECT_TRUE(Locked(kCount));
  Press(kCount);
  EXPECT_EQ(player().money, 5000);
  EXPECT_EQ(player().upgrade_Count[0], 99);

  // A negative level (the save file refuses one; the record in memory can still hold one) reads
  // as 0 from then on, with one warning.
  frontEnd_.log().Take();
  player().upgrade_Income[0] = -4;
  game().upgradeManager->SetButtons();
  game().upgradeManager->SetButtons();
  EXPECT_EQ(player().upgrade_Income[0], 0);
  EXPECT_EQ(Price(kIncome), "$120");
  int warnings = 0;
  for (const platform::LogEntry& e : frontEnd_.log().Take())
    if (e.type == platform::LogType::Warning && e.message.find("negative") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace catbox_test
