#include "game/hud/upgrade_button.h"

#include <string>

#include "game/state/game_manager.h"

namespace catbox {

void UpgradeButton::SetText(double cnt) { GameManager::MoneySet(text_Price, cnt); }

void UpgradeButton::SetLevel(int level) {
  // Counted from 1, as players count levels: the first purchase makes "Lv 2".
  if (text_Level) text_Level->text = "Lv " + std::to_string(static_cast<long long>(level) + 1);
}

}  // namespace catbox
