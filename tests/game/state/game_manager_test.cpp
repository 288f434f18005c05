/*
 * Checks the game manager's field set-up, money, income and stage choice against a small play
 * scene built in code. Build stores the player's record first, then creates the data manager, the
 * HUD, the game manager with its parts, and last the cameras and boxes, and hands back pointers
 * into the result. Start-up waits for the next frame, so a test that depends on it runs a frame
 * before acting, while others use the scene just as it was wired. Tests typically edit the live
 * player record, call the game manager, then compare the record, a label, the active camera or the
 * save file.
 */
#include "game/state/game_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/field/box_object.h"
#include "game/field/clicker_main_manager.h"
#include "game/field/park_controller.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/economy_parts.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/hud/upgrade_manager.h"
#include "game/options/option_manager.h"
#include "game/runtime/delay_manager.h"
#include "game/runtime/scene_changer.h"
#include "game/state/data_manager.h"
#include "game/state/stage_data_table.h"
#include "game/state/state_fixture.h"
#include "platform/camera.h"
#include "platform/config_error.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace {

using catbox::CatType;
using catbox::DataManager;
using catbox::GameManager;
using catbox::PlayerData;
using platform::GameObject;

// Used both to set up the data manager and to create the boxes, so the two agree on the number of
// stages.
constexpr int kStages = 10;

// A play scene with only what the game manager's start-up touches.
struct PlayScene {
  // Plain pointers that own nothing: copying or dropping a PlayScene leaves the scene's objects
  // alone.
  DataManager* data = nullptr;
  GameManager* game = nullptr;
  catbox::UIManager* ui = nullptr;
  platform::Text* money = nullptr;
  GameObject* nextStage = nullptr;
  GameObject* rvSign = nullptr;
  // Position i holds the i-th child of "Boxs", which lets a test compare this list with the game
  // manager's own.
  std::vector<GameObject*> boxes;
};

class GameManagerTest : public catbox_test::StateTest {
 protected:
  // A returning player's progress: the first stage's cat chosen, 1500 in money.
  static PlayerData Returning() {
    PlayerData p;
    // The starting amount behind the money expectations: adding 5 must give 1505, and taking 1000
    // from that 505.
    p.money = 1500;
    p.stageCat = {CatType{}};
    return p;
  }

  // Builds the scene for a player whose save holds `record`; its start-up runs at the next frame.
  PlayScene Build(const PlayerData& record) {
    // Both flags and the record have to be in place before the data manager loads. With
    // OldVersion_01 unset, the save would count as one of the earlier layout and its money would
    // be dropped in the migration.
    platform::PlayerPrefs::SetInt("FirstJoinGame", 1);
    platform::PlayerPrefs::SetInt("OldVersion_01", 1);
    WriteSave(record);
    // The park's tap test picks on the cats' layer.
    platform::PhysicsSettings physics;
    physics.layerNames[9] = "Characters";
    platform::Physics::Configure(physics);
    PlayScene s;
    // Lives until the function returns, so it spans all the wiring below. Components are added
    // first and given their references afterwards, which works only if start-up does not run in
    // between.
    platform::SceneBuildScope scope;
    auto& data = GameObject::Create("DataManager").AddComponent<DataManager>();
    Author(data, kStages);
    s.data = &data;
    GameObject::Create("Delays").AddComponent<catbox::DelayManager>();

    GameObject& canvas = GameObject::Create("Canvas");
    auto& top =
        GameObject::Create("Top", &canvas.transform()).AddComponent<platform::CanvasGroup>();
    auto& bottom =
        GameObject::Create("Bottom", &canvas.transform()).AddComponent<platform::CanvasGroup>();
    s.money = &GameObject::Create("MoneyText", &top.transform()).AddComponent<platform::Text>();
    auto& stageText =
        GameObject::Create("StageText", &top.transform()).AddComponent<platform::Text>();
    s.rvSign = &GameObject::Create("RVSign", &top.transform());
    s.rvSign->SetActive(false);
    auto& next =
        GameObject::Create("NextStage", &bottom.transform()).AddComponent<platform::Button>();
    s.nextStage = &next.gameObject();
    auto& addCat =
        GameObject::Create("AddCat", &bottom.transform()).AddComponent<catbox::AddCatButton>();
    auto& wipe = GameObject::Create("Wipe", &canvas.transform()).AddComponent<platform::UIRect>();

    auto& ui = GameObject::Create("UIManager").AddComponent<catbox::UIManager>();
    ui.addCatButton = &addCat;
    ui.ui_Top = &top;
    ui.ui_Bottom = &bottom;
    ui.text_StageLevel = &stageText;
    ui.fever_RVSign = s.rvSign;
    s.ui = &ui;
    auto& changer = GameObject::Create("SceneChanger").AddComponent<catbox::SceneChanger>();
    changer.background = &wipe;

    GameObject& obj = GameObject::Create("GameManager");
    auto& game = obj.AddComponent<GameManager>();
    game.onPlay = true;
    // Creates a child of the GameManager object. It captures obj by reference and is only called
    // inside Build, while that reference is valid.
    auto part = [&obj](const char* name) -> GameObject& {
      return GameObject::Create(name, &obj.transform());
    };
    game.addMoneyEffecter = &part("MoneyEffects").AddComponent<catbox::AddMoneyEffecter>();
    // The same Text that PlayScene exposes as money, so the money tests read the label this
    // effecter was given.
    game.addMoneyEffecter->text_MoneyText = s.money;
    game.upgradeManager = &part("Upgrades").AddComponent<catbox::UpgradeManager>();
    game.stageJumper = &part("StageJumper").AddComponent<catbox::StageJumper>();
    game.stageJumper->btn_NextStage = &next;
    game.parkController = &part("Park").AddComponent<catbox::ParkController>();
    game.touchRayCastManager = &part("TouchRayCast").AddComponent<catbox::TouchRayCastManager>();
    game.clickerMainManager = &part("ClickerMain").AddComponent<catbox::ClickerMainManager>();
    game.sceneChanger = &changer;
    catbox_test::AddEconomyParts(game, addCat, canvas);

    GameObject& rigs = GameObject::Create("CameraRigs");
    for (int i = 0; i < 5; ++i) {
      GameObject& cam = GameObject::Create("View" + std::to_string(i), &rigs.transform());
      cam.AddComponent<platform::VirtualCamera>();
      // Every view starts inactive, so an active one later on is the game manager's choice and not
      // left over from the build.
      cam.SetActive(false);
    }
    game.cameraRigs = &rigs.transform();
    // Comes after the loop and the assignment because the list is taken from the children of
    // cameraRigs. SetBoxObjects below depends on body_Boxs and its children in the same way.
    game.SetCameraRigs();
    GameObject& boxes = GameObject::Create("Boxs");
    for (int i = 0; i < kStages; ++i) {
      GameObject& box = GameObject::Create("Box" + std::to_string(i), &boxes.transform());
      box.AddComponent<catbox::BoxObject>();
      box.SetActive(false);
      s.boxes.push_back(&box);
    }
    game.body_Boxs = &boxes.transform();
    game.SetBoxObjects();
    s.game = &game;
    return s;
  }

  // The index of the only active camera set-up, or -1 when not exactly one is active.
  static int ActiveVCam(const GameManager& game) {
    int active = -1;
    for (std::size_t i = 0; i < game.vCams.size(); ++i) {
      if (!game.vCams[i]->activeSelf()) continue;
      // A second active view makes the answer ambiguous. With views 1 and 3 on, active is 1 when i
      // reaches 3, and the result is -1 instead of either index.
      if (active >= 0) return -1;
      active = static_cast<int>(i);
    }
    return active;
  }

  static std::vector<int> ActiveBoxes(const PlayScene& s) {
    std::vector<int> active;
    for (std::size_t i = 0; i < s.boxes.size(); ++i)
      if (s.boxes[i]->activeSelf()) active.push_back(static_cast<int>(i));
    return active;
  }
};

// No frame runs here, so the lists are checked as Build leaves them. Comparing element by element
// catches a wrong order that the sizes alone would miss.
TEST_F(GameManagerTest, SceneListsFollowTheChildOrder) {
  PlayScene s = Build(Returning());
  ASSERT_EQ(s.game->boxs.size(), s.boxes.size());
  for (std::size_t i = 0; i < s.boxes.size(); ++i)
    EXPECT_EQ(s.game->boxs[i], s.boxes[i]->GetComponent<catbox::BoxObject>());
  ASSERT_EQ(s.game->vCams.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(s.game->vCams[i], &s.game->cameraRigs->GetChild(i)->gameObject());
}

TEST_F(GameManagerTest, StartingTheFieldAgainReplacesTheIdleRoutine) {
  PlayScene s = Build(Returning());
  RunFrames(1);
  // Taken after start-up as the baseline. If each OnGameSet left the previous routine going, the
  // count would be two higher after the two calls; the running() check rules out a field left with
  // no idle routine.
  const std::size_t running = platform::Routines::RunningCount();
  s.game->OnGameSet();
  s.game->OnGameSet();
  EXPECT_EQ(platform::Routines::RunningCount(), running);
  EXPECT_TRUE(s.game->_AutoCoinSpawnner.running());
}

TEST_F(GameManagerTest, FieldViewFollowsTheUnlockedBoxes) {
  PlayScene s = Build(Returning());
  RunFrames(1);
  const struct {
    int unlockCount;
    int view;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {5, 3}, {6, 4}, {9, 4}};
  // The pairs sit on the edges of the bands: 0 gives view 1, 1 and 2 give view 2, 3 and 5 give
  // view 3, 6 and 9 give view 4.
  for (const auto& c : cases) {
    s.data->player.unlockCount = c.unlockCount;
    s.game->StageCameraSet();
    EXPECT_EQ(ActiveVCam(*s.game), c.view) << "unlockCount " << c.unlockCount;
  }
}

TEST_F(GameManagerTest, ACoinIsWorthTheFocusedStagesIncomeLevelPlusOne) {
  PlayScene s = Build(Returning());
  constexpr int kMax = std::numeric_limits<int>::max();
  // Level 14 is worth 15, but kMax plus one does not fit in an int, so that stage's worth must
  // stay at kMax.
  s.data->player.upgrade_Income = {0, 14, kMax};
  const struct { int stage, worth; } cases[] = {{0, 1}, {1, 15}, {2, kMax}};
  for (const auto& c : cases) {
    s.data->player.nowStage = c.stage;
    EXPECT_EQ(s.game->ReturnNowIncome(), c.worth) << "stage " << c.stage;
  }
}

TEST_F(GameManagerTest, MoneyChangesReachTheLabelTheDaysTotalAndTheFile) {
  PlayScene s = Build(Returning());
  RunFrames(1);
  catbox::AdComplianceHandler& day = *s.game->adComplianceHandler;

  s.game->AddMoney(5);
  EXPECT_EQ(s.data->player.money, 1505);
  EXPECT_EQ(day.amountCollected, 5);
  EXPECT_EQ(s.money->text, "1.50K");
  EXPECT_EQ(Saved().money, 1505);

  s.game->SubMoney(1000);
  EXPECT_EQ(s.data->player.money, 505);
  // Spending leaves the day's total alone: it still holds the 5 that was added, though money fell
  // by 1000.
  EXPECT_EQ(day.amountCollected, 5);
  EXPECT_EQ(s.money->text, "$505");
  EXPECT_EQ(Saved().money, 505);
}

TEST_F(GameManagerTest, MoneyStopsAtTheLimitsOfItsRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  PlayScene s = Build(Returning());
  RunFrames(1);
  catbox::AdComplianceHandler& day = *s.game->adComplianceHandler;
  // The day's total grows by the count asked for, not by what fitted: kMax - 1 plus 5 raises money
  // by only 1 yet collects 5. In the subtractions, -10 - kMax falls below kMin and stops there,
  // while 0 - kMin is one past kMax and stops at kMax.
  const struct {
    int money, collected;
    bool add;
    int count;
    int moneyAfter, collectedAfter;
  } cases[] = {
      {kMax - 1, 0, true, 5, kMax, 5},  {10, kMax - 2, true, kMax, kMax, kMax},
      {-10, 0, false, kMax, kMin, 0},   {0, 0, false, kMin, kMax, 0},
      {kMax, 7, false, 1, kMax - 1, 7},
  };
  for (const auto& c : cases) {
    s.data->player.money = c.money;
    day.amountCollected = c.collected;
    if (c.add)
      s.game->AddMoney(c.count);
    else
      s.game->SubMoney(c.count);
    EXPECT_EQ(s.data->player.money, c.moneyAfter) << c.money << (c.add ? " + " : " - ") << c.count;
    EXPECT_EQ(day.amountCollected, c.collectedAfter) << c.collected << " + " << c.count;
    EXPECT_EQ(Saved().money, c.moneyAfter);
  }
}

TEST_F(GameManagerTest, StagesCycleThroughTheirAssetsWhileTheLabelCountsOn) {
  PlayScene s = Build(Returning());
  RunFrames(1);
  // The asset number wraps within the stage count: level 25 of 10 gives (25 - 1) % 10 + 1 = 5, and
  // level 100 gives 10, not 0. Level 11 picks asset 1 with 10 stages but has none with 12, and its
  // label is the same both times.
  const struct {
    int stages, level;
    const char* asset;  // null: no stage asset at that path
    const char* label;
  } cases[] = {
      {10, 1, "1", "Stage 01"},  {10, 10, "10", "Stage 10"},   {10, 11, "1", "Stage 11"},
      {10, 25, "5", "Stage 25"}, {10, 100, "10", "Stage 100"}, {12, 11, nullptr, "Stage 11"},
  };
  for (const auto& c : cases) {
    s.data->maximizeStageSize = c.stages;
    s.game->SetStage(c.level);
    if (c.asset) {
      // An ASSERT, since the next line reads through the table and must not run when it is null.
      ASSERT_TRUE(s.game->currentyDataTable) << c.level;
      EXPECT_EQ(s.game->currentyDataTable->name, c.asset);
    } else {
      EXPECT_FALSE(s.game->currentyDataTable) << c.level;
    }
    EXPECT_EQ(s.ui->text_StageLevel->text, c.label);
  }
}

TEST_F(GameManagerTest, ARewardWithoutAnAdvertNeverRuns) {
  PlayScene s = Build(Returning());
  RunFrames(1);
  bool rewarded = false;
  s.game->CallRewardEvent([&rewarded] { rewarded = true; });
  // Gives a reward that was merely delayed time to arrive, so the check covers more than the
  // moment of the call.
  RunFrames(120);
  EXPECT_FALSE(rewarded);
}

TEST_F(GameManagerTest, AMissingSceneReferenceStopsTheStartWithItsName) {
  PlayScene s = Build(Returning());
  // Cleared after Build but before the first frame, so start-up is what meets the null reference.
  s.game->stageJumper = nullptr;
  try {
    RunFrames(1);
    // Reached only if the frame did not throw. An exception of another type is not caught below
    // and fails the test as well.
    FAIL() << "the start-up went on without its stage buttons";
  } catch (const platform::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("stageJumper"), std::string::npos) << e.what();
  }
}

}  // namespace
