/*
 * Carries a coin through its states: loose, carried, and back in the pool. Enabling and disabling
 * report to the field manager, so its list follows the active state whoever changes it. Drop and
 * Catch switch the body, the layer and `check` together, and the trigger zones end a ride by
 * paying out or letting go.
 */
#include "game/field/coin_item.h"

#include <string>

#include "game/field/clicker_main_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/runtime/sound_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/require.h"
#include "platform/time.h"

namespace catbox {

void CoinItem::RemapReferences(const platform::ReferenceMap& map) {
  myRig = map.MapAs(myRig);
  for (platform::GameObject*& look : coins) look = map.Map(look);
}

void CoinItem::OnEnable() {
  // Without a manager the coin is simply not listed and its slot stays -1.
  if (ClickerMainManager::inst) ClickerMainManager::inst->CoinEntered(*this);
}

void CoinItem::OnDisable() {
  if (ClickerMainManager::inst) ClickerMainManager::inst->CoinLeft(*this);
}

// Child order becomes coin level, so reordering the children changes which look a level shows.
void CoinItem::SetMyChilds() {
  coins.clear();
  const platform::Transform& t = transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) coins.push_back(&t.GetChild(i)->gameObject());
}

void CoinItem::SetCoin(int level) {
  if (level < 0 || level >= static_cast<int>(coins.size()))
    throw platform::ConfigError("CoinItem on \"" + gameObject().Path() + "\" has no look " +
                                std::to_string(level) + " (it has " + std::to_string(coins.size()) +
                                ")");
  // A reused coin may still show its previous look, so all go off before one comes on.
  for (platform::GameObject* look : coins) look->SetActive(false);
  coins[static_cast<std::size_t>(level)]->SetActive(true);
}

void CoinItem::Drop() {
  platform::Require(myRig, *this, "myRig").SetKinematic(false);
  gameObject().layer = looseLayer;
  check = false;
}

void CoinItem::Catch(platform::Transform& hand) {
  check = true;
  // The manager measures `carryLimit` from here; an old time would make it release the coin at its
  // next step.
  caughtTime = platform::Time::timeAsDouble();
  platform::Require(myRig, *this, "myRig").SetKinematic(true);
  // Riding on a hand it only needs to meet the collector and cleaner zones, not the box or hands.
  gameObject().layer = carriedLayer;
  transform().SetParent(&hand, true);
}

// Asks the body, not `check`, which stays set after a cleaner zone has let the coin go.
bool CoinItem::caught() const { return myRig && myRig->isKinematic(); }

void CoinItem::ReturnToPool() {
  platform::Require(PoolManager::inst, *this, "PoolManager in the scene")
      .ReturnPoolObject(key, &gameObject());
}

void CoinItem::OnTriggerEnter(platform::Collider& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag == "CoinReturner") {
    platform::Require(SoundManager::inst, *this, "SoundManager in the scene").SFX("Call");
    GameManager& game = platform::Require(GameManager::inst, *this, "GameManager in the scene");
    if (ClickerMainManager::inst) ++ClickerMainManager::inst->collected;
    game.FXMoney(game.ReturnNowIncome(), boxIndex);
    // Comes last, because going back disables the coin; the income and `boxIndex` are used before
    // that.
    ReturnToPool();
  } else if (tag == "Cleaner") {
    // Ends the carry without a new drop: the coin's age runs on, and the manager's carry limit no
    // longer applies to it.
    platform::Require(myRig, *this, "myRig").SetKinematic(false);
    gameObject().layer = looseLayer;
  }
}

}  // namespace catbox
