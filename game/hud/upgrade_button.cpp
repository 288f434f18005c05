/*
 * Writes prices through GameManager::MoneySet, as the cat and stage buttons do.
 */
#include "game/hud/upgrade_button.h"

#include "game/state/game_manager.h"

namespace catbox {

void UpgradeButton::SetText(double cnt) { GameManager::MoneySet(text_Price, cnt); }

}  // namespace catbox
