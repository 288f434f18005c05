#include "game/hud/upgrade_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/hud/add_cat_button.h"
#include "game/hud/ui_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/log.h"

namespace catbox {

namespace {

constexpr float kIncomeFactor = 0.175f;
constexpr float kSpeedFactor = 0.25f;

}  // namespace

double UpgradeManager::GrowingPrice(double base, int level, float factor) {
  if (level == 0) return base;
  // The factor's product is a single-precision value, so 0.175 lands slightly low and many income
  // prices fall just under a whole or a half.
  const float r = static_cast<float>(level) * factor;
  return (base + base) * level + (base * level) * static_cast<double>(r);
}

int UpgradeManager::ChargeOf(double price) {
  constexpr double kTop = std::numeric_limits<int>::max();
  constexpr double kLow = std::numeric_limits<int>::min();
  if (!(price < kTop)) return std::numeric_limits<int>::max();
  if (price < kLow) return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(price));
}

UpgradeButton& UpgradeManager::Button(int index) const {
  if (buttons.size() != 3 || !buttons[static_cast<std::size_t>(index)])
    throw platform::ConfigError("UpgradeManager on \"" + gameObject().Path() +
                                "\" needs its three buttons: income, speed, count");
  UpgradeButton& button = *buttons[static_cast<std::size_t>(index)];
  if (!button.myBtn || !button.text_Price || !button.locked)
    throw platform::ConfigError("UpgradeButton on \"" + button.gameObject().Path() +
                                "\" needs myBtn, text_Price and locked");
  return button;
}

int& UpgradeManager::Level(std::vector<int>& list) const {
  const int stage = DataManager::inst->player.nowStage;
  if (stage < 0 || stage >= static_cast<int>(list.size()))
    throw platform::ConfigError("the save's focused stage " + std::to_string(stage) +
                                " has no upgrade level");
  int& level = list[static_cast<std::size_t>(stage)];
  if (level < 0) {
    // An edited or damaged save: the level reads as 0 from now on, and the next save keeps that.
    platform::Log::Warning("upgrade level " + std::to_string(level) + " of stage " +
                           std::to_string(stage) + " in the save is negative; it reads as 0");
    level = 0;
  }
  return level;
}

double UpgradeManager::ReturnAddIncomePrice() const {
  return GrowingPrice(DataManager::inst->base_Income,
                      Level(DataManager::inst->player.upgrade_Income), kIncomeFactor);
}

double UpgradeManager::ReturnAddSpeedPrice() const {
  return GrowingPrice(DataManager::inst->base_Speed, Level(DataManager::inst->player.upgrade_Speed),
                      kSpeedFactor);
}

double UpgradeManager::ReturnAddCountPrice() const {
  const std::vector<double>& table = DataManager::inst->base_Count;
  return table.at(static_cast<std::size_t>(Level(DataManager::inst->player.upgrade_Count)));
}

bool UpgradeManager::CountFinished() const {
  // A save may hold a level past the table's end: it counts as finished, never as an index.
  return Level(DataManager::inst->player.upgrade_Count) >=
         static_cast<int>(DataManager::inst->base_Count.size());
}

void UpgradeManager::SetButtons() {
  UpgradeButton& income = Button(0);
  income.myBtn->onClick.RemoveAllListeners();
  income.SetText(ReturnAddIncomePrice());
  income.SetLevel(Level(DataManager::inst->player.upgrade_Income));
  income.myBtn->onClick.AddListener(platform::Delegate<>::Bind<&UpgradeManager::BuyIncome>(this));

  UpgradeButton& speed = Button(1);
  speed.myBtn->onClick.RemoveAllListeners();
  speed.SetText(ReturnAddSpeedPrice());
  speed.SetLevel(Level(DataManager::inst->player.upgrade_Speed));
  speed.myBtn->onClick.AddListener(platform::Delegate<>::Bind<&UpgradeManager::BuySpeed>(this));

  UpgradeButton& count = Button(2);
  count.myBtn->onClick.RemoveAllListeners();
  count.SetLevel(Level(DataManager::inst->player.upgrade_Count));
  if (!CountFinished()) {
    count.SetText(ReturnAddCountPrice());
    count.myBtn->onClick.AddListener(platform::Delegate<>::Bind<&UpgradeManager::BuyCount>(this));
  } else {
    count.text_Price->text = "MAX";
  }
  SetButtonLocked();
}

void UpgradeManager::SetButtonLocked() {
  const double money = DataManager::inst->player.money;
  // The marks compare the real price, the purchases the whole one: a mark can show over a press
  // that still buys when the money equals the truncated price.
  Button(0).locked->SetActive(ReturnAddIncomePrice() > money);
  Button(1).locked->SetActive(ReturnAddSpeedPrice() > money);
  Button(2).locked->SetActive(CountFinished() || ReturnAddCountPrice() > money);
  // The cat's button wears the same mark, so every purchase on the bar reads alike.
  if (UIManager::inst && UIManager::inst->addCatButton) UIManager::inst->addCatButton->SetLocked();
  marksSet_ = true;
  marksMoney_ = DataManager::inst->player.money;
}

void UpgradeManager::LateUpdate() {
  if (marksSet_ && DataManager::inst && DataManager::inst->player.money != marksMoney_)
    SetButtonLocked();
}

void UpgradeManager::BuyIncome() {
  Buy(ReturnAddIncomePrice(), DataManager::inst->player.upgrade_Income, 0);
}

void UpgradeManager::BuySpeed() {
  Buy(ReturnAddSpeedPrice(), DataManager::inst->player.upgrade_Speed, 1);
}

void UpgradeManager::BuyCount() {
  // The handler goes with the last level, but a save edited underneath must not index past the end.
  if (CountFinished()) return;
  Buy(ReturnAddCountPrice(), DataManager::inst->player.upgrade_Count, 2);
}

void UpgradeManager::Buy(double price, std::vector<int>& levels, int button) {
  const int charge = ChargeOf(price);
  if (DataManager::inst->player.money < charge) return;
  GameManager::inst->SubMoney(charge);
  int& level = Level(levels);
  if (level < std::numeric_limits<int>::max()) ++level;
  DataManager::inst->Save_Data();
  SetButtons();
  Button(button).Flash();
}

}  // namespace catbox
