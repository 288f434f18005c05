/*
 * Carries the player from a full newest box to the next stage. ButtonSet offers the step,
 * OnNextStage tests the money and hands the screen to the park, and UnlockStage raises the unlock
 * count and brings the HUD bars back. In the player record, unlockCount picks the newest box and
 * the price of leaving it, while nowStage, set by StageJump, is the stage in focus. These steps
 * read the manager instances directly, so those must be set first.
 */
#include "game/hud/stage_jumper.h"

#include <string>

#include "game/field/box_object.h"
#include "game/field/park_controller.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/ui_manager.h"
#include "game/hud/upgrade_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"

namespace catbox {

namespace {

constexpr int kExtraCats = 2;  // "Next Stage" needs both extra cats of the newest box

// Indexed by the newest unlocked stage, not the focused one; the label and the press both use it,
// so the price shown is the price tested.
int StagePrice() {
  const DataManager& data = *DataManager::inst;
  const int index = data.player.unlockCount;
  if (index < 0 || index >= static_cast<int>(data.price_Stage.size()))
    throw platform::ConfigError("DataManager.price_Stage has no price for leaving stage " +
                                std::to_string(index));
  return data.price_Stage[static_cast<std::size_t>(index)];
}

}  // namespace

void StageJumper::RequireButtons() const {
  if (!btn_FrontStage || !btn_NextStage || !text_NextPrice || !text_NextStage || !pay)
    throw platform::ConfigError("StageJumper on \"" + gameObject().Path() +
                                "\" needs btn_FrontStage, btn_NextStage, text_NextPrice, "
                                "text_NextStage and pay");
}

bool StageJumper::CatCounting() const {
  const PlayerData& player = DataManager::inst->player;
  // An index outside the cat list counts as not full, so the button stays hidden instead of the
  // read running past the end.
  const int newest = player.unlockCount;
  return newest >= 0 && newest < static_cast<int>(player.catCount.size()) &&
         player.catCount[static_cast<std::size_t>(newest)] == kExtraCats;
}

void StageJumper::ButtonSet() {
  RequireButtons();
  btn_FrontStage->onClick.RemoveAllListeners();
  // Cleared before the listener is added below, so repeated refreshes leave one handler and a
  // press runs it once.
  btn_NextStage->onClick.RemoveAllListeners();
  btn_FrontStage->gameObject().SetActive(false);
  const DataManager& data = *DataManager::inst;
  // With a maximizeStageSize of 3, an unlockCount of 1 passes (2 < 3) and 2 does not, so the last
  // stage needs no price.
  if (data.player.unlockCount + 1 < data.maximizeStageSize && CatCounting()) {
    GameManager::MoneySet(text_NextPrice, StagePrice());
    pay->SetActive(true);
    text_NextStage->text = "Next Stage";
    btn_NextStage->gameObject().SetActive(true);
    btn_NextStage->onClick.AddListener(platform::Delegate<>::Bind<&StageJumper::OnNextStage>(this));
  } else {
    pay->SetActive(false);
    btn_NextStage->gameObject().SetActive(false);
  }
}

void StageJumper::ButtonCloser() {
  RequireButtons();
  btn_FrontStage->gameObject().SetActive(false);
  btn_NextStage->gameObject().SetActive(false);
}

void StageJumper::StageJump(int num) {
  // Must come before SetButtons, which looks up the upgrade levels by nowStage.
  DataManager::inst->player.nowStage = num;
  DataManager::inst->Save_Data();
  GameManager& game = *GameManager::inst;
  game.box = game.BoxAt(num);
  // Camera set-up 0 is the park's, so stage 0 uses 1.
  game.SetVCam(num + 1);
  game.upgradeManager->SetButtons();
  UIManager::inst->addCatButton->SetButton();
}

void StageJumper::OnNextStage() {
  // No money is taken here: the park's confirmed choice pays.
  if (DataManager::inst->player.money < StagePrice()) return;
  GameManager& game = *GameManager::inst;
  UIManager& ui = *UIManager::inst;
  // Tested before the first change, so a missing reference leaves the day and the field as they
  // were.
  if (!game.adComplianceHandler || !game.parkController || !game.touchRayCastManager ||
      !ui.ui_Top || !ui.ui_Bottom)
    throw platform::ConfigError(
        "the next stage needs the day, the park, touch picking and both HUD bars");
  game.adComplianceHandler->StopDay();
  game.onPlay = false;
  btn_NextStage->gameObject().SetActive(false);
  game.parkController->SetRandomCats(10);
  ui.ui_Bottom->alpha = 0.0f;
  ui.ui_Top->alpha = 0.0f;
  platform::UI::SetTouchEnabled(false);
  game.touchRayCastManager->onPlay = true;
  game.SetVCam(0);
}

void StageJumper::UnlockStage() {
  GameManager& game = *GameManager::inst;
  PlayerData& player = DataManager::inst->player;
  // Raised ahead of the save so that the saved record holds the new stage.
  if (!game.checkStartStage) ++player.unlockCount;
  DataManager::inst->Save_Data();
  UIManager& ui = *UIManager::inst;
  if (!ui.ui_Top || !ui.ui_Bottom)
    throw platform::ConfigError("the stage unlock needs both HUD bars");
  ui.ui_Bottom->alpha = 1.0f;
  ui.ui_Top->alpha = 1.0f;
  game.BoxSetting();
  // The next-stage press ended the day; the new stage's box brings the next one. A first play's
  // day starts with the field itself.
  if (!game.checkStartStage) {
    if (!game.adComplianceHandler)
      throw platform::ConfigError(
          "the stage unlock needs the day (GameManager.adComplianceHandler)");
    game.adComplianceHandler->StartDay();
  }
}

}  // namespace catbox
