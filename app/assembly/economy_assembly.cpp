/*
 * Turns the authored economy description into links between objects that already stand in the
 * scene. AssembleEconomy finds the GameManager and hands it, or a component it points to, to one
 * function per section; these look up each path, check that the needed component is there and keep
 * a pointer to it. Some sections add new components to the named objects, and button presses are
 * tied to them through persistent listeners. A lookup that finds nothing ends in Fail, so required
 * pointers are set or the build stops. RegisterEconomyParts works apart from this: it registers
 * callbacks that dress template objects by part name.
 */
#include "app/assembly/economy_assembly.h"

#include <string>

#include "app/assembly/runtime_assembly.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/fever_button_look.h"
#include "game/hud/floating_money.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/reward_notice.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/upgrade_button.h"
#include "game/hud/upgrade_manager.h"
#include "game/options/option_manager.h"
#include "game/state/game_manager.h"
#include "platform/json_reader.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace app {

using platform::Fail;
using platform::Optional;
using platform::ReadBool;
using platform::ReadColor;
using platform::ReadFloat;
using platform::ReadString;
using platform::ReadVec2;
using platform::ReadVec3;
using platform::Required;
using platform::RequiredArray;
using platform::RequiredInt;
using platform::RequiredNumber;
using platform::RequiredString;

namespace {

using nlohmann::json;
using platform::GameObject;

// Reads the path under `key` and resolves it at once, so the object must have been built before
// its section runs. Failure throws, which lets callers take the reference without a null check. A
// bad path under "btn" reads: economy addCat: "btn": path "Canvas/Nowhere" does not exist.
GameObject& ObjectAt(const json& desc, const char* key, const std::string& where) {
  const std::string path = RequiredString(desc, key, where);
  GameObject* found = GameObject::Find(path);
  if (!found) Fail(where, "\"" + std::string(key) + "\": path \"" + path + "\" does not exist");
  return *found;
}

// Resolves the object through ObjectAt and then asks it for a T. `type` serves only the error
// message and is not tied to T by the compiler, so keep the two in step when adding a call.
template <class T>
T& ComponentAt(const json& desc, const char* key, const char* type, const std::string& where) {
  GameObject& obj = ObjectAt(desc, key, where);
  T* component = obj.GetComponent<T>();
  if (!component) Fail(where, "\"" + obj.Path() + "\" has no " + type);
  return *component;
}

// The purchase flash of a button group: {"light": share of white, "duration": seconds}.
catbox::ButtonFlash FlashOf(const json& desc, const std::string& where) {
  catbox::ButtonFlash flash;
  // Without "flash" the defaults of ButtonFlash are returned as they are. With it, either member
  // may be left out and keeps its default, and the check below then covers the mix of both.
  if (const json* look = Optional(desc, "flash")) {
    flash.light = ReadFloat(*look, "light", flash.light, where + " flash");
    flash.duration = ReadFloat(*look, "duration", flash.duration, where + " flash");
    // Both ends of the share are allowed, so 0 and 1 pass and 1.2 fails, while a duration of
    // exactly 0 is refused. Writing the valid range and negating it also turns away a NaN, for
    // which each comparison is false.
    if (!(flash.light >= 0.0f && flash.light <= 1.0f && flash.duration > 0.0f))
      Fail(where + " flash", "\"light\" must be a share from 0 to 1 and \"duration\" above 0");
  }
  return flash;
}

// The component at the optional path `key`, or null when the data does not name one.
template <class T>
T* OptionalComponentAt(const json& desc, const char* key, const char* type,
                       const std::string& where) {
  // Only an absent key gives null. Once the key is there, a wrong path or a missing component
  // throws as for a required one, so a typing mistake is not taken for an omitted part.
  return Optional(desc, key) ? &ComponentAt<T>(desc, key, type, where) : nullptr;
}

platform::Button& ButtonAt(const json& desc, const char* key, const std::string& where) {
  return ComponentAt<platform::Button>(desc, key, "Button", where);
}
platform::Text& TextAt(const json& desc, const char* key, const std::string& where) {
  return ComponentAt<platform::Text>(desc, key, "Text", where);
}
platform::UIRect& RectAt(const json& desc, const char* key, const std::string& where) {
  return ComponentAt<platform::UIRect>(desc, key, "UIRect", where);
}

// Looks the manager up by its fixed object name, so renaming that object in the state data breaks
// the economy build. A missing object and an object without the component end in the same failure.
// Because the manager has not woken yet, the sections can still fill its fields before it starts.
catbox::GameManager& TheGameManager() {
  // The state assembly made it; it wakes when the build scope ends.
  if (GameObject* obj = GameObject::Find("GameManager"))
    if (auto* game = obj->GetComponent<catbox::GameManager>()) return *game;
  Fail("economy data", "the scene has no \"GameManager\" object with a GameManager");
}

// Puts an UpgradeButton on each of the three groups and lists them in the manager. Nothing in an
// entry says which upgrade it is: its place in the array decides, so the authored order income,
// speed, count must be kept. The manager's `upgradeManager` pointer must be set before this runs.
void AssembleUpgrades(const json& desc, catbox::GameManager& game) {
  const std::string where = "economy upgrades";
  const json& buttons = RequiredArray(desc, "buttons", where);
  if (buttons.size() != 3) Fail(where, "\"buttons\" needs income, speed and count");
  catbox::UpgradeManager& manager = *game.upgradeManager;
  // Empties the list first so that it holds just the three buttons added below, whatever it held
  // before.
  manager.buttons.clear();
  // Read once for the whole section and copied into each button, so the three flash alike; an
  // entry cannot carry a flash of its own.
  const catbox::ButtonFlash flash = FlashOf(desc, where);
  for (const json& entry : buttons) {
    auto& button = ObjectAt(entry, "object", where).AddComponent<catbox::UpgradeButton>();
    button.myBtn = &ButtonAt(entry, "myBtn", where);
    button.text_Price = &TextAt(entry, "text_Price", where);
    button.locked = &ObjectAt(entry, "locked", where);
    // The level text and the face may be left out of an entry, in which case these pointers are
    // null. Code that uses them has to check.
    button.text_Level = OptionalComponentAt<platform::Text>(entry, "text_Level", "Text", where);
    button.face = OptionalComponentAt<platform::Image>(entry, "face", "Image", where);
    button.flash = flash;
    manager.buttons.push_back(&button);
  }
}

// Fills a component that is already on the object instead of adding one, so a second AddCatButton
// does not appear beside the first. It therefore depends on the HUD having been built, and fails
// by name if the group lacks the component.
void AssembleAddCat(const json& desc) {
  const std::string where = "economy addCat";
  // The HUD assembly put the component on the button group.
  GameObject& body = ObjectAt(desc, "body", where);
  auto* button = body.GetComponent<catbox::AddCatButton>();
  if (!button) Fail(where, "\"" + body.Path() + "\" has no AddCatButton");
  button->body = &body;
  button->btn = &ButtonAt(desc, "btn", where);
  button->text_Name = &TextAt(desc, "text_Name", where);
  button->text_Price = &TextAt(desc, "text_Price", where);
  // "locked" is optional here, though required for the upgrade buttons. The key is tested first
  // because ObjectAt throws on a missing member; when it is absent the field keeps the value it
  // had.
  if (Optional(desc, "locked")) button->locked = &ObjectAt(desc, "locked", where);
  button->face = OptionalComponentAt<platform::Image>(desc, "face", "Image", where);
  button->flash = FlashOf(desc, where);
}

// Sets only the references of a jumper that exists already. All six paths are required, and no
// listeners are added to its two buttons here.
void AssembleStageJumper(const json& desc, catbox::StageJumper& jumper) {
  const std::string where = "economy stageJumper";
  jumper.btn_FrontStage = &ButtonAt(desc, "btn_FrontStage", where);
  jumper.btn_NextStage = &ButtonAt(desc, "btn_NextStage", where);
  jumper.text_NextPrice = &TextAt(desc, "text_NextPrice", where);
  jumper.text_NextStage = &TextAt(desc, "text_NextStage", where);
  jumper.text_FrontStage = &TextAt(desc, "text_FrontStage", where);
  jumper.pay = &ObjectAt(desc, "pay", where);
}

// Hands the fever objects to the manager and then wires two buttons: the rewarded one under
// "rewardFever" and the auto-clicker. "rewardNotice" and "buttonLook" are optional blocks, each
// adding one component to an object it names. The order of the listener calls matters, so keep the
// notice block ahead of the two that act on the manager.
void AssembleFever(const json& desc, catbox::GameManager& game) {
  const std::string where = "economy fever";
  game.fever_Effect = &ObjectAt(desc, "fever_Effect", where);
  game.fever_Background = &ObjectAt(desc, "fever_Background", where);
  game.fever_UI = &ObjectAt(desc, "fever_UI", where);
  game.fever_Button = &ObjectAt(desc, "fever_Button", where);
  game.fever_Countdown = &TextAt(desc, "fever_Countdown", where);
  game.fever_Gauge = &ComponentAt<platform::Image>(desc, "fever_Gauge", "Image", where);
  const json& reward = Required(desc, "rewardFever", where);
  // Read before any listener is added, so a missing or malformed type stops the build with the
  // button still unwired.
  const int type = RequiredInt(reward, "type", where + " rewardFever");
  catbox::GameManager* target = &game;
  platform::Button& rewardButton = ButtonAt(reward, "button", where + " rewardFever");
  platform::Button& autoButton = ButtonAt(desc, "autoClicker", where);
  // The notice looks at the advert before the press asks for it.
  if (const json* notice = Optional(desc, "rewardNotice")) {
    const std::string at = where + " rewardNotice";
    auto& component = ObjectAt(*notice, "object", at).AddComponent<catbox::RewardNotice>();
    component.notice = &ObjectAt(*notice, "notice", at);
    component.showFor = ReadFloat(*notice, "showFor", component.showFor, at);
    // Checks the value in use, whether authored or the component's default, and refuses 0 as well
    // as negative numbers.
    if (!(component.showFor > 0.0f)) Fail(at, "\"showFor\" must be above 0");
    rewardButton.onClick.AddPersistentListener(
        platform::Delegate<>::Bind<&catbox::RewardNotice::OnRewardedPress>(&component));
    autoButton.onClick.AddPersistentListener(
        platform::Delegate<>::Bind<&catbox::RewardNotice::OnAutoClickerPress>(&component));
  }
  // A lambda is used because the handler needs the authored type as an argument. It holds a copy
  // of the pointer and of the number, since the press comes long after this function's locals are
  // gone. The manager must outlive the button's listener.
  rewardButton.onClick.AddPersistentListener(
      platform::Delegate<>::From([target, type] { target->OnRewardFeverTime(type); }));
  autoButton.onClick.AddPersistentListener(
      platform::Delegate<>::Bind<&catbox::GameManager::OnAutoClicker>(&game));
  if (const json* look = Optional(desc, "buttonLook")) {
    const std::string at = where + " buttonLook";
    auto& component = ObjectAt(*look, "object", at).AddComponent<catbox::FeverButtonLook>();
    component.face = &ComponentAt<platform::Image>(*look, "face", "Image", at);
    component.glow = &ObjectAt(*look, "glow", at);
  }
}

// Gives the manager the two points and the range of the money effect. Only "useMoneyFX" may be
// left out, and it then counts as true; a range of 0 is accepted, a negative one is not.
void AssembleMoneyEffects(const json& desc, catbox::GameManager& game) {
  const std::string where = "economy moneyEffects";
  game.useMoneyFX = ReadBool(desc, "useMoneyFX", true, where);
  game.boomPoint = &RectAt(desc, "boomPoint", where);
  game.tartgetPoint = &RectAt(desc, "tartgetPoint", where);
  game.boomRange = static_cast<float>(RequiredNumber(desc, "boomRange", where));
  if (game.boomRange < 0.0f) Fail(where, "\"boomRange\" must not be negative");
  if (const json* pulse = Optional(desc, "labelPulse")) {
    // The label component is reached only when "labelPulse" is present, so `addMoneyEffecter` must
    // be set for data that has this block. Color and duration each fall back to the label's
    // current value, and a duration of 0 is allowed.
    catbox::AddMoneyEffecter& label = *game.addMoneyEffecter;
    label.pulseColor = ReadColor(*pulse, "color", label.pulseColor, where + " labelPulse");
    label.pulseDuration = ReadFloat(*pulse, "duration", label.pulseDuration, where + " labelPulse");
    if (!(label.pulseDuration >= 0.0f)) Fail(where, "labelPulse \"duration\" must not be negative");
  }
}

// Adds the OptionManager, fills its references and joins three buttons to it: the gear to
// UseOption and the two switches to SetVibe and SetSound. Both sizes and the interval may be
// omitted and keep the component's defaults.
void AssembleOptions(const json& desc) {
  const std::string where = "economy options";
  GameObject& obj = ObjectAt(desc, "object", where);
  // Tested before the component is added, so an object without children is reported by its path
  // instead of failing later when the first child is wanted.
  if (obj.transform().childCount() == 0)
    Fail(where, "\"" + obj.Path() + "\" needs its controls as first child");
  auto& options = obj.AddComponent<catbox::OptionManager>();
  GameObject& gear = ObjectAt(desc, "button_Gear", where);
  options.button_Gear = &gear.transform();
  options.button_Vibelate = &ButtonAt(desc, "button_Vibelate", where);
  options.button_Sound = &ButtonAt(desc, "button_Sound", where);
  options.body_InnerBackground = &RectAt(desc, "body_InnerBackground", where);
  options.image_Cover = &ComponentAt<platform::Image>(desc, "image_Cover", "Image", where);
  options.size_Off = ReadVec2(desc, "size_Off", options.size_Off, where);
  options.size_On = ReadVec2(desc, "size_On", options.size_On, where);
  options.Vibe_Interval = ReadFloat(desc, "Vibe_Interval", options.Vibe_Interval, where);
  if (!(options.Vibe_Interval >= 0.0f)) Fail(where, "\"Vibe_Interval\" must not be negative");
  // The options keep the gear as a transform, so its Button is not covered by ButtonAt and has to
  // be fetched and checked here before a listener can be added.
  platform::Button* gearButton = gear.GetComponent<platform::Button>();
  if (!gearButton) Fail(where, "\"" + gear.Path() + "\" has no Button");
  gearButton->onClick.AddPersistentListener(
      platform::Delegate<>::Bind<&catbox::OptionManager::UseOption>(&options));
  options.button_Vibelate->onClick.AddPersistentListener(
      platform::Delegate<>::Bind<&catbox::OptionManager::SetVibe>(&options));
  options.button_Sound->onClick.AddPersistentListener(
      platform::Delegate<>::Bind<&catbox::OptionManager::SetSound>(&options));
}

// Reuses what is there: the object is created only if the name is not found, and the light is
// added only if the object has none. Direction and intensity overwrite the light's current values
// only when authored, so an existing light can be named without changing it.
platform::Light& SceneLight(const json& desc, const std::string& where) {
  const std::string name = RequiredString(desc, "name", where);
  GameObject* obj = GameObject::Find(name);
  if (!obj) obj = &GameObject::Create(name);
  platform::Light* light = obj->GetComponent<platform::Light>();
  if (!light) light = &obj->AddComponent<platform::Light>();
  light->direction = ReadVec3(desc, "direction", light->direction, where);
  light->intensity = ReadFloat(desc, "intensity", light->intensity, where);
  return *light;
}

// Adds the AdComplianceHandler to the named object, fills it and joins its continue button to it.
// The parts are kept as rectangles, so what else they must carry is checked separately: a Text on
// the collected label and a Button on the button rectangle.
void AssembleDayOver(const json& desc, catbox::GameManager& game) {
  const std::string where = "economy dayOver";
  GameObject& obj = ObjectAt(desc, "object", where);
  // The canvas group must come from the HUD data; it is not added here. The check comes before the
  // handler is added.
  if (!obj.GetComponent<platform::CanvasGroup>())
    Fail(where, "\"" + obj.Path() + "\" needs a canvas group");
  auto& day = obj.AddComponent<catbox::AdComplianceHandler>();
  day._light = &SceneLight(Required(desc, "light", where), where + " light");
  day._nightColor = ReadColor(desc, "_nightColor", day._nightColor, where);
  day._dayOverLabelRt = &RectAt(desc, "_dayOverLabelRt", where);
  day._collectedLabelRt = &RectAt(desc, "_collectedLabelRt", where);
  if (!day._collectedLabelRt->gameObject().GetComponent<platform::Text>())
    Fail(where, "\"_collectedLabelRt\" needs a Text");
  day._buttonRt = &RectAt(desc, "_buttonRt", where);
  day._dayAndNightRt = &RectAt(desc, "_dayAndNightRt", where);
  day.continueTimeout = static_cast<float>(RequiredNumber(desc, "continueTimeout", where));
  // The timeout has no default and must be above 0: 0.5 passes, while 0 stops the build.
  if (!(day.continueTimeout > 0.0f)) Fail(where, "\"continueTimeout\" must be above 0");
  platform::Button* button = day._buttonRt->gameObject().GetComponent<platform::Button>();
  if (!button) Fail(where, "\"_buttonRt\" has no Button");
  button->onClick.AddPersistentListener(
      platform::Delegate<>::Bind<&catbox::AdComplianceHandler::OnContinueButton>(&day));
  // Set last, so the manager learns of the handler only once its references and its button have
  // passed their checks.
  game.adComplianceHandler = &day;
}

}  // namespace

// Stores three callbacks under their part names; they run later, when a template that uses the
// part is built. They capture nothing and work only from the object and the part's values, so this
// must be called before such templates are built, but needs no scene.
void RegisterEconomyParts() {
  RegisterTemplatePart("fxMoney", [](GameObject& obj, const json& values) {
    const std::string where = "template \"" + obj.name() + "\" part fxMoney";
    auto& fx = obj.AddComponent<catbox::FXMoney>();
    fx.point_Start = static_cast<float>(RequiredNumber(values, "point_Start", where));
    fx.point_End = static_cast<float>(RequiredNumber(values, "point_End", where));
    fx.popFor = ReadFloat(values, "popFor", fx.popFor, where);
    fx.popFrom = ReadFloat(values, "popFrom", fx.popFrom, where);
    fx.fadeFrom = ReadFloat(values, "fadeFrom", fx.fadeFrom, where);
    fx.gridStep = ReadFloat(values, "gridStep", fx.gridStep, where);
    fx.sideways = ReadVec3(values, "sideways", fx.sideways, where);
    if (!(fx.gridStep >= 0.0f)) Fail(where, "\"gridStep\" must not be negative");
    // Both values are shares, so 0.25 is valid and 25 is refused. The defaults go through the same
    // check when a member is left out.
    if (!(fx.popFor >= 0.0f && fx.popFor <= 1.0f && fx.fadeFrom >= 0.0f && fx.fadeFrom <= 1.0f))
      Fail(where, "\"popFor\" and \"fadeFrom\" must be shares from 0 to 1");
  });
  RegisterTemplatePart("fxMoneyText", [](GameObject& obj, const json& values) {
    const std::string where = "template \"" + obj.name() + "\" part fxMoneyText";
    platform::Transform* parent = obj.transform().parent();
    // The text sits on a child and ties itself to the FXMoney of its parent, so the parent's part
    // has to be in place first. An object without a parent gives null here and gets the same
    // message as a parent without the part.
    catbox::FXMoney* fx = parent ? parent->gameObject().GetComponent<catbox::FXMoney>() : nullptr;
    if (!fx) Fail(where, "the parent needs the part fxMoney");
    auto& text = obj.AddComponent<platform::WorldText>();
    text.fontSize = ReadFloat(values, "fontSize", text.fontSize, where);
    text.color = ReadColor(values, "color", text.color, where);
    // Gives the parent's effect its moving body and its text. There is one slot for each, so a
    // second child with this part would replace the first.
    fx->myBody = &obj.transform();
    fx->text_Price = &text;
  });
  RegisterTemplatePart("moneyParticle", [](GameObject& obj, const json& values) {
    const std::string where = "template \"" + obj.name() + "\" part moneyParticle";
    auto& rect = obj.AddComponent<platform::UIRect>();
    rect.sizeDelta = ReadVec2(values, "size", rect.sizeDelta, where);
    // Keeps the particle from being hit by pointer rays, so one flying over a button does not take
    // the press.
    rect.raycastTarget = false;
    auto& particle = obj.AddComponent<platform::UIParticle>();
    particle.sprite = ReadString(values, "sprite", particle.sprite, where);
    particle.color = ReadColor(values, "color", particle.color, where);
  });
}

// All seven sections are required. They are applied one after another with nothing undone on
// failure, so a mistake in "options" leaves the earlier sections already wired when the error is
// thrown. The manager's `stageJumper` must be set, as it is dereferenced here.
void AssembleEconomy(const nlohmann::json& economy) {
  catbox::GameManager& game = TheGameManager();
  AssembleUpgrades(Required(economy, "upgrades", "economy data"), game);
  AssembleAddCat(Required(economy, "addCat", "economy data"));
  AssembleStageJumper(Required(economy, "stageJumper", "economy data"), *game.stageJumper);
  AssembleFever(Required(economy, "fever", "economy data"), game);
  AssembleMoneyEffects(Required(economy, "moneyEffects", "economy data"), game);
  AssembleOptions(Required(economy, "options", "economy data"));
  AssembleDayOver(Required(economy, "dayOver", "economy data"), game);
}

}  // namespace app
