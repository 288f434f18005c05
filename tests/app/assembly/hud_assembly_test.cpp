/*
 * Checks that HUD data becomes a wired scene. The first test assembles the play scene's own HUD,
 * runs a frame, then follows the UIManager and SceneChanger references to the elements they should
 * point at and probes where taps land. The second alters a small HUD one member at a time and
 * expects the exact configuration error. Both go through the fixture's Assemble, on an engine
 * booted by the base class.
 */
#include "app/assembly/hud_assembly.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/hud/boing.h"
#include "game/hud/rotate.h"
#include "game/hud/ui_manager.h"
#include "game/runtime/scene_changer.h"
#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using catbox::UIManager;
using nlohmann::json;
using platform::GameObject;

class HudAssemblyTest : public testing_support::BootedEngine {
 protected:
  // The build scope is open for the whole assembly and closes on return, so it has ended before a
  // test runs its first frame.
  static void Assemble(const json& hud) {
    platform::SceneBuildScope scope;
    app::AssembleHud(hud);
  }
};

TEST_F(HudAssemblyTest, ThePlaySceneHudWiresEveryReferenceAndLeavesTheFieldTappable) {
  Assemble(platform::Resources::LoadAssetJson("scenes/onPlay/hud.json"));
  RunFrames(1);

  UIManager* ui = UIManager::inst;
  ASSERT_NE(ui, nullptr);
  // The fields have different pointer types; converting them to const void* lets one loop check
  // them all. A failure prints the index into this list, so 0 means addCatButton.
  const void* fields[] = {ui->addCatButton,     ui->ui_Start,        ui->ui_Ending,
                          ui->ui_Retry,         ui->ui_Closer,       ui->ui_Selector,
                          ui->ui_RVButton,      ui->ui_ParkTutorial, ui->ui_Top,
                          ui->ui_Bottom,        ui->text_StageLevel, ui->text_CharacterCount,
                          ui->text_AutoClicker, ui->btn_Start,       ui->btn_Next,
                          ui->btn_Retry,        ui->btn_Fever,       ui->fever_RVSign};
  for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_NE(fields[i], nullptr) << i;

  // Screens wait hidden, the wipe panel folded, the wipe shape open.
  for (GameObject* screen : {ui->ui_Start, ui->ui_Ending, ui->ui_Retry, ui->ui_Selector,
                             ui->ui_ParkTutorial, ui->fever_RVSign})
    EXPECT_FALSE(screen->activeSelf()) << screen->Path();
  EXPECT_EQ(ui->ui_Closer->transform().localScale().x, 0.0f);
  // Exactly one listener: with none the button would do nothing, with two a single tap would be
  // handled twice.
  EXPECT_EQ(ui->btn_Start->onClick.GetRuntimeListenerCount(), 1);
  auto* changer = GameObject::Find("SceneChanger")->GetComponent<catbox::SceneChanger>();
  ASSERT_NE(changer, nullptr);
  // Comparing object addresses proves that the background is the wipe element itself and not some
  // other element with the same component.
  EXPECT_EQ(&changer->background->gameObject(), GameObject::Find("Canvas/Wipe"));
  EXPECT_EQ(changer->background->sizeDelta, platform::Vec2(50000.0f));

  // Elements other parts of the game look up by path.
  EXPECT_NE(GameObject::Find("Canvas/Top/MoneyText")->GetComponent<platform::Text>(), nullptr);
  EXPECT_NE(GameObject::Find("Canvas/Bottom/NextStage")->GetComponent<platform::Button>(), nullptr);
  EXPECT_NE(GameObject::Find("Canvas/RVButton/AutoClicker")->GetComponent<catbox::Boing>(),
            nullptr);
  EXPECT_NE(ui->fever_RVSign->GetComponent<Orvane::Rotate>(), nullptr);

  // A tap in the middle of the screen reaches the field; the upgrade buttons take theirs.
  EXPECT_FALSE(platform::UI::IsPointerOverUI(platform::Vec2(540.0f, 960.0f)));
  EXPECT_TRUE(platform::UI::IsPointerOverUI(platform::Vec2(190.0f, 120.0f)));
}

TEST_F(HudAssemblyTest, BadReferencesAreConfigErrorsNamingThem) {
  // Each case copies this small HUD and changes one member, so the error can be traced to that
  // change.
  const json base = json::parse(R"({
    "canvas": { "name": "Canvas", "children": [
      { "name": "Top", "canvasGroup": {} },
      { "name": "Label", "text": { "text": "Stage 01" } } ] },
    "uiManager": { "object": "UIManager", "ui_Top": "Canvas/Top", "text_StageLevel": "Canvas/Label" },
    "sceneChanger": { "object": "SceneChanger", "background": "Canvas" }
  })");
  struct Case {
    const char* pointer;  // the member to change
    json value;           // null removes it
    const char* message;
  };
  // Paths start at the canvas: "Top" fails although "Canvas/Top" exists. A path that resolves can
  // still fail when its element lacks the component the field needs, as with "Canvas/Label" for
  // ui_Top. The btn_Strat and boing rows add members that the base doesn't have.
  const Case cases[] = {
      {"/uiManager/ui_Top", "Canvas/Bottom", "hud path \"Canvas/Bottom\" does not exist"},
      {"/uiManager/ui_Top", "Top", "hud path \"Top\" does not exist"},
      {"/uiManager/ui_Top", "Canvas/Label", "hud element \"Canvas/Label\" has no CanvasGroup"},
      {"/uiManager/text_StageLevel", "Canvas/Top", "hud element \"Canvas/Top\" has no Text"},
      {"/uiManager/btn_Strat", "Canvas/Top", "hud uiManager has no field \"btn_Strat\""},
      {"/uiManager/ui_Top", 3, "hud uiManager: \"ui_Top\" must be a path"},
      {"/sceneChanger", nullptr, "hud data: \"sceneChanger\" is missing"},
      {"/canvas/children/0/boing", json::parse(R"({"boingSize": [1, 1, 1]})"),
       "hud element \"Canvas/Top\" boing: \"duration\" is missing"},
  };
  for (const Case& c : cases) {
    json hud = base;
    const json::json_pointer at(c.pointer);
    // Removal goes through the parent: for "/sceneChanger" the parent pointer is the document root
    // and back() is "sceneChanger". Null is taken as the signal to remove, so this table can't
    // express an authored null.
    if (c.value.is_null())
      hud.at(at.parent_pointer()).erase(at.back());
    else
      hud[at] = c.value;
    try {
      Assemble(hud);
      ADD_FAILURE() << c.pointer << " assembled";
    } catch (const platform::ConfigError& e) {
      // The whole text is compared, so a change of wording in the assembler has to be made here
      // too.
      EXPECT_STREQ(e.what(), c.message) << c.pointer;
    }
  }
}

}  // namespace
