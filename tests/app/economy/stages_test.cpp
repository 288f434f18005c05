// Extra cats and the next stage through the launched game's HUD.
#include <gtest/gtest.h>

#include <string>

#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/state/money_text.h"
#include "launched_game.h"

namespace catbox_test {
namespace {

constexpr const char* kAddCat = "Canvas/Bottom/AddCat/Button";
constexpr const char* kNextStage = "Canvas/Bottom/NextStage";

class Stages : public LaunchedGame {};

TEST_F(Stages, CatsArePricedByTheirPlaceOverTheWholeGame) {
  Launch(SaveWith(0, 2, "2,2,0", 3));
  // The first cat of stage 2 is the fifth extra cat of the game.
  const std::vector<int>& prices = data().price_MoreCat;
  EXPECT_EQ(TextAt(std::string(kAddCat) + "/Price"), catbox::MoneyText(prices[4]));
  player().money = prices[4] + prices[5] - 1;

  EXPECT_EQ(Press(kAddCat), platform::ClickResult::Clicked);
  EXPECT_EQ(player().catCount[2], 1);
  EXPECT_EQ(player().money, prices[5] - 1);
  EXPECT_EQ(TextAt(std::string(kAddCat) + "/Price"), catbox::MoneyText(prices[5]));
  EXPECT_FALSE(Shown(kNextStage));
  Press(kAddCat);  // one short
  EXPECT_EQ(player().catCount[2], 1);

  game().AddMoney(1);
  EXPECT_EQ(Press(kAddCat), platform::ClickResult::Clicked);
  EXPECT_EQ(player().catCount[2], 2);
  EXPECT_EQ(player().money, 0);
  // The same press hides the cat button and offers the next stage with its price.
  EXPECT_FALSE(Shown("Canvas/Bottom/AddCat"));
  EXPECT_TRUE(Shown(kNextStage));
  EXPECT_TRUE(Shown("Canvas/Bottom/NextPay"));
  EXPECT_EQ(TextAt("Canvas/Bottom/NextPay/Price"), catbox::MoneyText(data().price_Stage[2]));
  EXPECT_EQ(TextAt(std::string(kNextStage) + "/Caption"), "Next Stage");
}

TEST_F(Stages, TheLastStageNeverOffersANextOne) {
  Launch(SaveWith(1000000000, 9, "0,0,0,0,0,0,0,0,0,1", 10));
  EXPECT_EQ(Press(kAddCat), platform::ClickResult::Clicked);
  EXPECT_EQ(player().catCount[9], 2);
  EXPECT_FALSE(Shown("Canvas/Bottom/AddCat"));
  EXPECT_FALSE(Shown(kNextStage));
  EXPECT_FALSE(Shown("Canvas/Bottom/NextPay"));
}

TEST_F(Stages, NextStageOpensTheParkAndTakesNoMoneyYet) {
  Launch(SaveWith(0, 0, "2"));
  ASSERT_TRUE(Shown(kNextStage));
  const int price = data().price_Stage[0];
  player().money = price - 1;
  catbox::DataManager::inst->Save_Data();
  const std::string before = SaveText();
  EXPECT_EQ(Press(kNextStage), platform::ClickResult::Clicked);
  EXPECT_TRUE(game().onPlay);
  EXPECT_EQ(SaveText(), before);

  game().AddMoney(1);
  EXPECT_EQ(Press(kNextStage), platform::ClickResult::Clicked);
  EXPECT_FALSE(game().onPlay);
  EXPECT_EQ(player().money, price);
  EXPECT_EQ(player().unlockCount, 0);
  EXPECT_FALSE(Shown(kNextStage));
  EXPECT_TRUE(game().vCams[0]->activeSelf());
  EXPECT_TRUE(game().touchRayCastManager->onPlay);
  EXPECT_FALSE(platform::UI::touchEnabled());
  EXPECT_LT(game().adComplianceHandler->dayTimeLeft(), 0.0);  // the day stopped
  // A restart during the park choice loses nothing and offers the next stage again.
  Relaunch();
  EXPECT_TRUE(game().onPlay);
  EXPECT_EQ(player().money, price);
  EXPECT_TRUE(Shown(kNextStage));
}

// The steps the park runs once a cat is confirmed, then what the HUD shows for the new box.
TEST_F(Stages, UnlockingAfterTheChoiceRaisesTheNewestBoxAndShowsTheBars) {
  Launch(SaveWith(1000000, 0, "2"));
  Press(kNextStage);
  player().stageCat.push_back(catbox::CatType{});
  game().SubMoney(data().price_Stage[0]);
  game().stageJumper->UnlockStage();
  game().StageCameraSet();
  game().stageJumper->ButtonSet();
  EXPECT_EQ(player().unlockCount, 1);
  EXPECT_EQ(player().money, 1000000 - data().price_Stage[0]);
  EXPECT_EQ(catbox::UIManager::inst->ui_Top->alpha, 1.0f);
  EXPECT_EQ(catbox::UIManager::inst->ui_Bottom->alpha, 1.0f);
  EXPECT_TRUE(game().vCams[2]->activeSelf());
  EXPECT_FALSE(Shown(kNextStage));
  // The new box's pop-in brings the cat button back with the next stage's first cat price.
  catbox::UIManager::inst->addCatButton->SetButton();
  EXPECT_TRUE(Shown("Canvas/Bottom/AddCat"));
  EXPECT_EQ(TextAt(std::string(kAddCat) + "/Price"), catbox::MoneyText(data().price_MoreCat[2]));
  const std::string saved = SaveText();
  EXPECT_NE(saved.find("\"unlockCount\": 1"), std::string::npos) << saved;
}

}  // namespace
}  // namespace catbox_test
