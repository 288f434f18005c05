/*
 * Builds the objects under the caller's canvas with three small nested helpers, child, text and
 * button, and stores each piece's address in the component that will use it. Data flows from the
 * new objects into the game manager, its stage jumper and the cat button, and a few handles go
 * back to the test in a struct. The upgrade manager, the stage jumper and the jumper's next-stage
 * button must already be set on the game, because they are dereferenced here and not created.
 */
#pragma once
// The economy's HUD pieces a hand-built play scene needs for the game manager's start-up: the
// three upgrade buttons, the cat button's fields, the stage buttons, the fever controls, the
// options panel and the day-over screen with its light. Each is the smallest object the
// components accept.
#include <string>

#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/upgrade_manager.h"
#include "game/options/option_manager.h"
#include "game/state/game_manager.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace catbox_test {

// Plain pointers into the scene, null until filled. Index 0 of the upgrades is Income, 1 is Speed
// and 2 is Count.
struct EconomyParts {
  catbox::UpgradeButton* upgrades[3] = {};
  catbox::OptionManager* options = nullptr;
  catbox::AdComplianceHandler* day = nullptr;
  platform::Light* light = nullptr;
};

/// Adds the economy pieces under `canvas` and points `game`, its stage jumper and `addCat` at
/// them. Call inside the scene's build scope.
inline EconomyParts AddEconomyParts(catbox::GameManager& game, catbox::AddCatButton& addCat,
                                    platform::GameObject& canvas) {
  using platform::GameObject;
  EconomyParts parts;
  // Each child gets its UIRect here, which is why the later GetComponent calls for a UIRect find
  // one.
  auto child = [](GameObject& parent, const std::string& name) -> GameObject& {
    GameObject& obj = GameObject::Create(name, &parent.transform());
    obj.AddComponent<platform::UIRect>();
    return obj;
  };
  auto text = [&](GameObject& parent, const std::string& name) -> platform::Text& {
    return child(parent, name).AddComponent<platform::Text>();
  };
  auto button = [&](GameObject& parent, const std::string& name) -> platform::Button& {
    GameObject& obj = child(parent, name);
    obj.AddComponent<platform::Image>();
    return obj.AddComponent<platform::Button>();
  };

  const char* names[] = {"Income", "Speed", "Count"};
  for (int i = 0; i < 3; ++i) {
    platform::Button& b = button(canvas, names[i]);
    auto& upgrade = b.gameObject().AddComponent<catbox::UpgradeButton>();
    upgrade.myBtn = &b;
    upgrade.text_Price = &text(b.gameObject(), "Price");
    upgrade.locked = &child(b.gameObject(), "Locked");
    // Appended, not assigned by index, so the buttons take the places 0, 1 and 2 only if the
    // manager's list was empty before.
    game.upgradeManager->buttons.push_back(&upgrade);
    parts.upgrades[i] = &upgrade;
  }

  // This object comes from the caller and not from child, so its UIRect has to be added
  // separately.
  addCat.gameObject().AddComponent<platform::UIRect>();
  addCat.body = &addCat.gameObject();
  addCat.btn = &button(addCat.gameObject(), "Button");
  addCat.text_Name = &text(addCat.btn->gameObject(), "Name");
  addCat.text_Price = &text(addCat.btn->gameObject(), "Price");

  catbox::StageJumper& jumper = *game.stageJumper;
  jumper.btn_FrontStage = &button(canvas, "FrontStage");
  jumper.text_FrontStage = &text(jumper.btn_FrontStage->gameObject(), "Caption");
  // The next-stage button is only read here; the caller must have assigned it before this call.
  jumper.text_NextStage = &text(jumper.btn_NextStage->gameObject(), "Caption");
  jumper.pay = &child(canvas, "NextPay");
  jumper.text_NextPrice = &text(*jumper.pay, "Price");

  game.fever_Effect = &child(canvas, "FeverEffect");
  game.fever_Background = &child(canvas, "FeverBackground");
  game.fever_UI = &child(canvas, "FeverUI");
  game.fever_Countdown = &text(*game.fever_UI, "Countdown");
  game.fever_Button = &child(canvas, "FeverButton");
  // No field receives this button, so it can be reached only through the hierarchy, as Body/Button
  // under the fever button.
  button(child(*game.fever_Button, "Body"), "Button");
  game.fever_Gauge = &child(canvas, "Gauge").AddComponent<platform::Image>();
  // The fever button and the gauge are left out of this list and stay active.
  for (GameObject* o : {game.fever_Effect, game.fever_Background, game.fever_UI})
    o->SetActive(false);

  GameObject& optionsObject = child(canvas, "Options");
  GameObject& panel = child(optionsObject, "Panel");
  panel.SetActive(false);
  auto& options = optionsObject.AddComponent<catbox::OptionManager>();
  options.button_Vibelate = &button(panel, "Vibrate");
  // The On objects under both option buttons are not stored in a field either; they hang on their
  // place below the button.
  child(options.button_Vibelate->gameObject(), "On");
  options.button_Sound = &button(panel, "Sound");
  child(options.button_Sound->gameObject(), "On");
  options.body_InnerBackground = child(panel, "Background").GetComponent<platform::UIRect>();
  options.image_Cover = &child(canvas, "Cover").AddComponent<platform::Image>();
  parts.options = &options;

  GameObject& screen = child(canvas, "DayOver");
  screen.AddComponent<platform::CanvasGroup>();
  auto& day = screen.AddComponent<catbox::AdComplianceHandler>();
  // The light is created without a parent, so it is no part of the canvas, and hiding the day-over
  // screen leaves it alone.
  parts.light = &GameObject::Create("Light").AddComponent<platform::Light>();
  day._light = parts.light;
  day._dayOverLabelRt = child(screen, "Title").GetComponent<platform::UIRect>();
  platform::Text& collected = text(screen, "Collected");
  day._collectedLabelRt = collected.gameObject().GetComponent<platform::UIRect>();
  day._buttonRt = button(screen, "Continue").gameObject().GetComponent<platform::UIRect>();
  day._dayAndNightRt = child(canvas, "Dial").GetComponent<platform::UIRect>();
  day.continueTimeout = 20.0f;
  game.adComplianceHandler = &day;
  parts.day = &day;
  return parts;
}

}  // namespace catbox_test
