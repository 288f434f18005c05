/*
 * Assembles the play scene with a chosen game state and checks what comes out of it. One test uses
 * the authored state and looks at the wiring, the list sizes and the opening view. The
 * parameterised test takes the same JSON, changes or removes one member and expects assembly to
 * stop with a ConfigError that mentions it. The wiring checks read DataManager::inst and
 * GameManager::inst, so they are valid only after Assemble has run.
 */
#include "app/assembly/state_assembly.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/assembly/play_scene.h"
#include "game/field/box_object.h"
#include "game/field/clicker_main_manager.h"
#include "game/field/park_controller.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/upgrade_manager.h"
#include "game/runtime/scene_changer.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/camera.h"
#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using catbox::DataManager;
using catbox::GameManager;
using nlohmann::json;
using platform::GameObject;

class StateAssemblyTest : public testing_support::BootedEngine {
 protected:
  // Returned by value, so a test can edit its own copy before handing it to Assemble.
  static json Authored() { return platform::Resources::LoadAssetJson("scenes/onPlay/state.json"); }

  // Builds the play scene as the app does, with `state` for the game state.
  static void Assemble(const json& state) {
    // All but the state stays as the app loads it, so a broken row differs from the working scene
    // in one member only.
    app::PlaySceneData data = app::LoadPlaySceneData();
    data.state = state;
    app::AssemblePlayScene(data);
  }
};

TEST_F(StateAssemblyTest, TheAuthoredStateWiresTheGameAndOpensTheParkOnAFreshInstall) {
  Assemble(Authored());
  RunFrames(1);

  const DataManager* data = DataManager::inst;
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->maximizeStageSize, 10);
  // Lower bounds let the authored lists grow. 20 is two prices for each of the 10 stages, the same
  // doubling that the "needs 4000000000 prices" row below relies on.
  EXPECT_GE(data->price_MoreCat.size(), 20u);
  EXPECT_GE(data->price_Stage.size(), 9u);
  EXPECT_EQ(data->player.upgrade_Income.size(), 10u);

  const GameManager* game = GameManager::inst;
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->boxs.size(), 10u);
  EXPECT_EQ(game->vCams.size(), 11u);  // the park and one per stage
  EXPECT_EQ(game->catMaterials.size(), 8u);
  // The parts have unrelated types; casting to const void* lets one initializer list hold them all
  // for the null check.
  for (const auto* part :
       {static_cast<const void*>(game->addMoneyEffecter),
        static_cast<const void*>(game->upgradeManager), static_cast<const void*>(game->stageJumper),
        static_cast<const void*>(game->parkController),
        static_cast<const void*>(game->touchRayCastManager),
        static_cast<const void*>(game->clickerMainManager),
        static_cast<const void*>(game->sceneChanger),
        static_cast<const void*>(game->adComplianceHandler)})
    EXPECT_NE(part, nullptr);
  // Comparing object addresses proves that the reference leads to the object at this path, not to
  // another one with the same kind of component.
  EXPECT_EQ(&game->addMoneyEffecter->text_MoneyText->gameObject(),
            GameObject::Find("Canvas/Top/MoneyText"));
  EXPECT_EQ(&game->stageJumper->btn_NextStage->gameObject(),
            GameObject::Find("Canvas/Bottom/NextStage"));
  EXPECT_NE(platform::Camera::main(), nullptr);

  // No box shows before the first cat is picked; the park view is the active set-up.
  for (const catbox::BoxObject* box : game->boxs) EXPECT_FALSE(box->gameObject().activeSelf());
  // Index 0 is the park's set-up; the stages take the ten entries after it.
  EXPECT_TRUE(game->vCams[0]->activeSelf());
  EXPECT_FALSE(game->onPlay);
  EXPECT_EQ(game->addMoneyEffecter->text_MoneyText->text, "$0");
}

// One edit of the authored state and the text its error has to contain.
struct Broken {
  const char* pointer;  // the member to change
  json value;           // null removes it
  const char* named;    // what the error must mention
};

class BrokenStateTest : public StateAssemblyTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenStateTest, NamesWhatIsMissingOrMalformed) {
  json state = Authored();
  // The member is addressed by JSON pointer: "/dataManager/base_Count/1" is the second element of
  // base_Count.
  const json::json_pointer at(GetParam().pointer);
  if (GetParam().value.is_null()) {
    // A member is erased through its parent: for "/gameManager/moneyText" the parent is
    // "/gameManager" and the key "moneyText". An array parent needs a numeric index instead, hence
    // the stoul.
    json& parent = state[at.parent_pointer()];
    if (parent.is_array())
      parent.erase(std::stoul(at.back()));
    else
      parent.erase(at.back());
  } else {
    // Assignment through a pointer creates an object member that is absent, so a row's pointer
    // must spell an authored name to test what it means to.
    state[at] = GetParam().value;
  }
  try {
    Assemble(state);
    // Reached only when assembly accepts the broken state. An exception of another type passes the
    // catch below and fails the test too.
    ADD_FAILURE() << "no configuration error";
  } catch (const platform::ConfigError& e) {
    // Only a part of the message is compared, so its wording may change as long as the name or
    // value stays; the whole message is printed on a mismatch.
    EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
  }
}

// A nullptr value becomes JSON null and means removal, so a row cannot test a member that is set
// to null. The quotes inside "\"money\"" keep that row from being satisfied by a message about
// moneyText.
INSTANTIATE_TEST_SUITE_P(
    Data, BrokenStateTest,
    ::testing::Values(Broken{"/gameManager/moneyText", nullptr, "moneyText"},
                      Broken{"/gameManager/nextStageButton", "Canvas/Bottom/Nowhere",
                             "Canvas/Bottom/Nowhere"},
                      Broken{"/gameManager/moneyText", "Canvas/Bottom/NextStage", "has no Text"},
                      Broken{"/gameManager/sceneChanger", "NoSuchWipe", "NoSuchWipe"},
                      Broken{"/dataManager/maximizeStageSize", 0, "maximizeStageSize"},
                      // Twice the stage count passes the 32-bit range.
                      Broken{"/dataManager/maximizeStageSize", 2000000000,
                             "\"price_MoreCat\" needs 4000000000 prices"},
                      Broken{"/dataManager/price_Stage", json::array({100}), "price_Stage"},
                      Broken{"/dataManager/base_Count", json::array({100, "200"}), "base_Count"},
                      Broken{"/dataManager/base_Income", -1, "base_Income"},
                      Broken{"/dataManager/base_Count/1", -0.5, "base_Count"},
                      Broken{"/dataManager/price_MoreCat/3", -350, "price_MoreCat"},
                      Broken{"/dataManager/price_Stage/0", -1, "price_Stage"},
                      Broken{"/dataManager/player/money", "lots", "\"money\""},
                      Broken{"/dataManager/quest/0/questType", "dance", "questType"},
                      Broken{"/gameManager/cameraRigs/cameras", json::array(), "camera set-ups"},
                      Broken{"/gameManager/catMaterials/0/color", json::array({1, 1}), "color"},
                      Broken{"/gameManager/onPlay", 1, "onPlay"}));

}  // namespace
