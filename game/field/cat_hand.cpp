/*
 * Catches coins that touch the hand by passing them the node to ride on.
 */
#include "game/field/cat_hand.h"

#include "game/field/coin_item.h"
#include "platform/config_error.h"

namespace catbox {

void CatHand::RemapReferences(const platform::ReferenceMap& map) {
  // The map works on game objects, so the transform is looked up through its owner.
  if (parent_Hand) parent_Hand = &map.Map(&parent_Hand->gameObject())->transform();
}

void CatHand::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().tag != "Coin") return;
  CoinItem* coin = other.gameObject().GetComponent<CoinItem>();
  // Something tagged "Coin" but lacking a CoinItem is ignored, not reported.
  if (!coin || coin->check) return;
  if (!parent_Hand)
    throw platform::ConfigError("CatHand on \"" + gameObject().Path() + "\" has no parent_Hand");
  coin->Catch(*parent_Hand);
}

}  // namespace catbox
