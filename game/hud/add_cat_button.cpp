/*
 * Sells cats by working straight on the save's count for the newest stage, from which the price,
 * the counter, the lock mark and the button's visibility are derived. A purchase raises that
 * count, saves, then runs SetButton again to refresh them. Price is meaningful only while a cat is
 * for sale, so its callers check the count first.
 */
#include "game/hud/add_cat_button.h"

#include <string>

#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/log.h"

namespace catbox {

namespace {

// Also the number of price entries per stage, so a change shifts the prices of the stages after
// the first.
constexpr int kExtraCats = 2;  // three cats per box at most

}  // namespace

// Returns a reference into the save, so the reset of a negative count and the purchase's increment
// are written there.
int& AddCatButton::NewestCats() const {
  PlayerData& player = DataManager::inst->player;
  if (player.unlockCount < 0 || player.unlockCount >= static_cast<int>(player.catCount.size()))
    throw platform::ConfigError("the save's newest stage " + std::to_string(player.unlockCount) +
                                " has no cat count");
  int& cats = player.catCount[static_cast<std::size_t>(player.unlockCount)];
  if (cats < 0) {
    platform::Log::Warning("cat count " + std::to_string(cats) + " of stage " +
                           std::to_string(player.unlockCount) +
                           " in the save is negative; it reads as 0");
    cats = 0;
  }
  return cats;
}

int AddCatButton::ReturnNowCatCount() const {
  // Stage 3 with one extra cat gives 1 + 3 * 2 = 7, the eighth price.
  return NewestCats() + DataManager::inst->player.unlockCount * kExtraCats;
}

int AddCatButton::Price() const {
  const std::vector<int>& prices = DataManager::inst->price_MoreCat;
  const int index = ReturnNowCatCount();
  if (index >= static_cast<int>(prices.size()))
    throw platform::ConfigError("DataManager.price_MoreCat has no price for cat " +
                                std::to_string(index));
  return prices[static_cast<std::size_t>(index)];
}

void AddCatButton::SetButton() {
  if (!body || !btn || !text_Price)
    throw platform::ConfigError("AddCatButton on \"" + gameObject().Path() +
                                "\" needs body, btn and text_Price");
  if (NewestCats() < kExtraCats) {
    GameManager::MoneySet(text_Price, Price());
    // SetButton runs again after each purchase; without the removal one press would call
    // AddMoreCat several times.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener(platform::Delegate<>::Bind<&AddCatButton::AddMoreCat>(this));
    body->SetActive(true);
  } else {
    body->SetActive(false);
  }
  SetCatCounter();
  SetLocked();
}

void AddCatButton::SetLocked() {
  if (!locked || !DataManager::inst) return;
  const bool forSale = NewestCats() < kExtraCats;
  // The price is looked up only while a cat is for sale: with both sold, the index belongs to the
  // next stage or lies past the table, which throws.
  const bool locks = forSale && DataManager::inst->player.money < Price();
  if (locked->activeSelf() != locks) locked->SetActive(locks);
}

void AddCatButton::SetCatCounter() {
  UIManager* ui = UIManager::inst;
  if (!ui || !ui->text_CharacterCount) return;
  ui->text_CharacterCount->text =
      std::to_string(NewestCats() + 1) + "/" + std::to_string(kExtraCats + 1);
}

void AddCatButton::AddMoreCat() {
  // The button hides after the second cat; a save edited underneath must not sell a third.
  if (NewestCats() >= kExtraCats) return;
  // Read before the count goes up, because the index then moves on to another price.
  const int price = Price();
  if (DataManager::inst->player.money < price) return;
  GameManager::inst->SubMoney(price);
  ++NewestCats();
  DataManager::inst->Save_Data();
  SetButton();
  GameManager::inst->stageJumper->ButtonSet();
  flash.Play(face);
}

}  // namespace catbox
