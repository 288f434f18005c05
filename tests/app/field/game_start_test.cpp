// The play scene's start-up on the authored scene: a returning player's field with its idle coins,
// and a first play's park that keeps the idle coins off until the first cat is picked.
#include <gtest/gtest.h>

#include <vector>

#include "field_run.h"
#include "game/field/box_object.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace catbox_test {
namespace {

using GameStart = FieldRun;

int ActiveVCam() {
  int active = -1;
  for (std::size_t i = 0; i < catbox::GameManager::inst->vCams.size(); ++i) {
    if (!catbox::GameManager::inst->vCams[i]->activeSelf()) continue;
    if (active >= 0) return -1;
    active = static_cast<int>(i);
  }
  return active;
}

std::vector<int> ActiveBoxes() {
  std::vector<int> active;
  const auto& boxes = catbox::GameManager::inst->boxs;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i]->gameObject().activeSelf()) active.push_back(static_cast<int>(i));
  return active;
}

TEST_F(GameStart, AReturningPlayerStartsTheFieldWithTheIdleCoins) {
  dir_.Write("prefs.json", R"({"FirstJoinGame": 1, "OldVersion_01": 1, "FirstFever": 1})");
  dir_.Write("Load.json", ReturningSave(2, 1500));
  Launch();
  EXPECT_FALSE(platform::Input::multiTouchEnabled());
  EXPECT_TRUE(Game().onPlay);
  EXPECT_FALSE(Game().checkStartStage);
  EXPECT_EQ(Game().addMoneyEffecter->text_MoneyText->text, "1.50K");
  EXPECT_TRUE(catbox::UIManager::inst->fever_RVSign->activeSelf());
  EXPECT_EQ(Game().box, Game().boxs[0]);
  EXPECT_EQ(ActiveVCam(), 2);
  EXPECT_EQ(ActiveBoxes(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(platform::UI::touchEnabled());
  EXPECT_TRUE(Game()._AutoCoinSpawnner.running());
  // Every three seconds one coin per box, which waits in the box until a grab.
  Seconds(3.1);
  EXPECT_EQ(Clicker().spawned, 3);
  Seconds(3.0);
  EXPECT_EQ(Clicker().spawned, 6);
  EXPECT_EQ(Clicker().collected, 0);
  EXPECT_TRUE(Game()._AutoCoinSpawnner.running());
}

TEST_F(GameStart, AFirstPlayOpensTheParkAndKeepsTheIdleCoinsOff) {
  Launch();
  EXPECT_FALSE(Game().onPlay);
  EXPECT_TRUE(Game().checkStartStage);
  EXPECT_FALSE(Game().stageJumper->btn_NextStage->gameObject().activeSelf());
  EXPECT_FALSE(catbox::UIManager::inst->fever_RVSign->activeSelf());
  EXPECT_EQ(catbox::UIManager::inst->ui_Top->alpha, 0.0f);
  EXPECT_EQ(catbox::UIManager::inst->ui_Bottom->alpha, 0.0f);
  EXPECT_FALSE(platform::UI::touchEnabled());
  EXPECT_TRUE(Game().touchRayCastManager->onPlay);
  EXPECT_EQ(ActiveVCam(), 0);
  EXPECT_TRUE(ActiveBoxes().empty());
  EXPECT_EQ(Game().addMoneyEffecter->text_MoneyText->text, "$0");

  Seconds(10.0);  // ten seconds in the park
  EXPECT_FALSE(Game()._AutoCoinSpawnner.running());
  EXPECT_EQ(Clicker().spawned, 0);
  // A field tap in the park drops nothing.
  Game().touchRayCastManager->onPlay = false;
  TapField();
  EXPECT_EQ(Clicker().spawned, 0);
}

}  // namespace
}  // namespace catbox_test
