#include "game/hud/fever_button_look.h"

#include "game/state/game_manager.h"

namespace catbox {

void FeverButtonLook::LateUpdate() {
  const GameManager* game = GameManager::inst;
  if (!game) return;
  if (face && game->fever_Gauge) face->fillAmount = game->fever_Gauge->fillAmount;
  // The button hides during a fever, which keeps it armed until the fever ends: so does the glow.
  const bool armed = game->feverButtonOn && game->fever_Button && game->fever_Button->activeSelf();
  if (glow && glow->activeSelf() != armed) glow->SetActive(armed);
}

}  // namespace catbox
