/*
 * Walks the game's boxes by stage and collects the cats past each active box's awake count, adding
 * nothing while either manager is absent.
 */
#include "app/window/sleeper_feed.h"

#include "game/field/box_object.h"
#include "game/field/cat_character.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"

namespace app {

using catbox::BoxObject;
using catbox::DataManager;
using catbox::GameManager;

void FillSleepers(std::vector<const platform::GameObject*>& out) {
  if (!GameManager::inst || !DataManager::inst) return;
  const std::vector<int>& counts = DataManager::inst->player.catCount;
  for (std::size_t stage = 0; stage < GameManager::inst->boxs.size(); ++stage) {
    const BoxObject* box = GameManager::inst->boxs[stage];
    if (!box || !box->gameObject().activeInHierarchy() || stage >= counts.size()) continue;
    // With three cats, a count of 0 leaves one awake and appends indices 1 and 2; a count of 2
    // appends none.
    const auto awake = static_cast<std::size_t>(counts[stage]) + 1;
    for (std::size_t i = awake; i < box->cats.size(); ++i)
      if (box->cats[i]) out.push_back(&box->cats[i]->gameObject());
  }
}

}  // namespace app
