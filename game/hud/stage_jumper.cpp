#include "game/hud/stage_jumper.h"

#include "game/hud/add_cat_button.h"
#include "game/hud/ui_manager.h"
#include "game/hud/upgrade_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"

namespace catbox {

void StageJumper::StageJump(int num) {
  DataManager::inst->player.nowStage = num;
  DataManager::inst->Save_Data();
  GameManager& game = *GameManager::inst;
  game.box = game.BoxAt(num);
  game.SetVCam(num + 1);
  game.upgradeManager->SetButtons();
  UIManager::inst->addCatButton->SetButton();
}

}  // namespace catbox
