/*
 * Turns the HUD, fever, day and options state of the play scene into JSON, and drains the recorded
 * haptic requests. HudJson starts at the game manager and hands the objects it finds to Control,
 * which gives each the same basic members; callers then add what is special to that control. A
 * group whose owner is missing is mostly left out, while a single missing control becomes null.
 * TakeHaptics is the one function here that changes game-side state, as it empties the recorder.
 */
#include "app/hud_dump.h"

#include <utility>

#include "app/dumps.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/floating_money.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/hud/upgrade_manager.h"
#include "game/options/option_manager.h"
#include "game/state/game_manager.h"
#include "platform/query.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace app {

namespace {

using nlohmann::ordered_json;

// What a player sees of a control: shown (active and not faded out or folded), its text and
// whether a press would reach it.
ordered_json Control(const platform::GameObject* object, const platform::Text* text = nullptr) {
  if (!object) return nullptr;
  const platform::Button* button = object->GetComponent<platform::Button>();
  // A text passed by the caller wins over the object's own; with neither, the entry has no "text"
  // member.
  if (!text) text = object->GetComponent<platform::Text>();
  const bool shown = object->activeInHierarchy() && platform::UI::EffectiveAlpha(*object) > 0.0f;
  ordered_json out = {{"path", object->Path()}, {"shown", shown}};
  if (text) out["text"] = text->text;
  // Only an object that itself carries a Button gets this member. A faded-out control reports
  // false even when its button's own flag is true.
  if (button) out["interactable"] = shown && button->interactable && platform::UI::touchEnabled();
  return out;
}

ordered_json Upgrades(const catbox::UpgradeManager& manager) {
  ordered_json list = ordered_json::array();
  const char* names[] = {"income", "speed", "count"};
  // Names are paired with buttons by index, so the order of `manager.buttons` must match `names`;
  // buttons past the third are not listed.
  for (std::size_t i = 0; i < manager.buttons.size() && i < 3; ++i) {
    const catbox::UpgradeButton* b = manager.buttons[i];
    ordered_json entry = Control(b ? &b->gameObject() : nullptr, b ? b->text_Price : nullptr);
    // For a missing button Control gave null, and indexing null with a key turns it into an
    // object. The entry then holds just "upgrade", "locked" false and "bound" false, with no
    // "path".
    entry["upgrade"] = names[i];
    // This reads the mark's own flag, not the hierarchy's, so a lock is reported even while a
    // parent is hidden.
    entry["locked"] = b && b->locked && b->locked->activeSelf();
    // "bound" tells whether a press has at least one runtime listener, which "interactable" does
    // not show.
    entry["bound"] = b && b->myBtn && b->myBtn->onClick.GetRuntimeListenerCount() > 0;
    list.push_back(entry);
  }
  return list;
}

// Follows the first child twice, checking each level for children before taking one. Null when a
// level is empty or the last object has no Button.
const platform::Button* FeverPress(const platform::GameObject* holder) {
  if (!holder || holder->transform().childCount() == 0) return nullptr;
  const platform::Transform& body = *holder->transform().GetChild(0);
  if (body.childCount() == 0) return nullptr;
  return body.GetChild(0)->gameObject().GetComponent<platform::Button>();
}

// The floating numbers rising now: each one's amount and the world point it rises from.
ordered_json MoneyNumbers() {
  ordered_json list = ordered_json::array();
  for (const catbox::FXMoney* fx :
       platform::Query::Components<catbox::FXMoney>(platform::QueryScope::Live)) {
    if (!fx->gameObject().activeInHierarchy()) continue;
    const platform::Vec3 p = fx->transform().position();
    // The position is left unrounded, unlike the cat positions of the field dump.
    list.push_back({{"text", fx->text_Price ? ordered_json(fx->text_Price->text) : nullptr},
                    {"position", {p.x, p.y, p.z}}});
  }
  return list;
}

}  // namespace

ordered_json HudJson() {
  const catbox::GameManager* game = catbox::GameManager::inst;
  if (!game) return nullptr;
  ordered_json hud;
  hud["money"] = Control(game->addMoneyEffecter && game->addMoneyEffecter->text_MoneyText
                             ? &game->addMoneyEffecter->text_MoneyText->gameObject()
                             : nullptr);
  if (game->upgradeManager) hud["upgrades"] = Upgrades(*game->upgradeManager);
  if (const catbox::UIManager* ui = catbox::UIManager::inst) {
    if (const catbox::AddCatButton* cat = ui->addCatButton) {
      // Shown state and path come from `body`, while "bound" comes from `btn`; the entry has
      // "interactable" only if `body` itself carries a Button.
      ordered_json entry = Control(cat->body, cat->text_Price);
      entry["bound"] = cat->btn && cat->btn->onClick.GetRuntimeListenerCount() > 0;
      hud["addCat"] = entry;
    }
    hud["catCounter"] =
        Control(ui->text_CharacterCount ? &ui->text_CharacterCount->gameObject() : nullptr);
    hud["autoClicker"] =
        Control(ui->text_AutoClicker ? &ui->text_AutoClicker->gameObject() : nullptr);
    hud["rewardedSign"] = Control(ui->fever_RVSign);
    // The raw alpha of each bar is given, so a script can follow a fade that "shown" would report
    // only as not yet zero.
    hud["topAlpha"] = ui->ui_Top ? ordered_json(ui->ui_Top->alpha) : nullptr;
    hud["bottomAlpha"] = ui->ui_Bottom ? ordered_json(ui->ui_Bottom->alpha) : nullptr;
  }
  if (const catbox::StageJumper* jumper = game->stageJumper) {
    ordered_json next =
        Control(jumper->btn_NextStage ? &jumper->btn_NextStage->gameObject() : nullptr,
                jumper->text_NextStage);
    next["price"] = jumper->text_NextPrice ? ordered_json(jumper->text_NextPrice->text) : nullptr;
    next["payShown"] = jumper->pay && jumper->pay->activeInHierarchy();
    hud["nextStage"] = next;
    hud["frontStage"] =
        Control(jumper->btn_FrontStage ? &jumper->btn_FrontStage->gameObject() : nullptr);
  }
  ordered_json fever;
  fever["gauge"] = game->fever_Gauge ? ordered_json(game->fever_Gauge->fillAmount) : nullptr;
  ordered_json feverButton = Control(game->fever_Button);
  // The press goes to the button two levels below the fever button's object.
  if (const platform::Button* press = FeverPress(game->fever_Button)) {
    // Replaces whatever Control found on the outer object. Reading "shown" as a bool works because
    // a non-null `press` implies a non-null holder, for which Control always sets that member.
    feverButton["interactable"] =
        feverButton["shown"].get<bool>() && press->interactable && platform::UI::touchEnabled();
    feverButton["bound"] = press->onClick.GetRuntimeListenerCount() > 0;
  }
  fever["button"] = feverButton;
  // Path and visibility come from `fever_UI`, the text from the separate countdown label.
  fever["countdown"] = Control(game->fever_UI, game->fever_Countdown);
  fever["effect"] = game->fever_Effect && game->fever_Effect->activeInHierarchy();
  hud["fever"] = fever;
  if (const catbox::AdComplianceHandler* day = game->adComplianceHandler) {
    ordered_json screen = Control(&day->gameObject());
    screen["collected"] = day->_collectedLabelRt ? Control(&day->_collectedLabelRt->gameObject())
                                                 : ordered_json(nullptr);
    screen["continueScale"] =
        day->_buttonRt ? ordered_json(day->_buttonRt->transform().localScale().x) : nullptr;
    screen["lightColor"] = day->_light
                               ? ordered_json::array({day->_light->color.r, day->_light->color.g,
                                                      day->_light->color.b, day->_light->color.a})
                               : ordered_json(nullptr);
    // A negative time means there is none to report and becomes null; 0 stays 0.
    const double left = day->dayTimeLeft();
    screen["dayLeft"] = left < 0.0 ? ordered_json(nullptr) : ordered_json(left);
    hud["day"] = screen;
  }
  hud["moneyNumbers"] = MoneyNumbers();
  if (const catbox::OptionManager* options = catbox::OptionManager::inst) {
    ordered_json panel;
    panel["open"] = options->state;
    // The icons' own flags are read, so both settings show correctly while a parent of the icons
    // is hidden.
    panel["vibration"] = options->icon_Vibelate && options->icon_Vibelate->activeSelf();
    panel["sound"] = options->icon_Sound && options->icon_Sound->activeSelf();
    panel["backgroundHeight"] = options->body_InnerBackground
                                    ? ordered_json(options->body_InnerBackground->sizeDelta.y)
                                    : nullptr;
    hud["options"] = panel;
  }
  return hud;
}

// Without a game manager `game` is left untouched, with none of these members added.
void AddFeverFields(ordered_json& game) {
  const catbox::GameManager* gm = catbox::GameManager::inst;
  if (!gm) return;
  game["feverPoint"] = gm->feverPoint;
  game["onFever"] = gm->onFever;
  game["feverType"] = gm->feverType;
  game["feverButtonOn"] = gm->feverButtonOn;
  game["nowFeverUsed"] = gm->nowFeverUsed;
  game["nowAuto"] = gm->nowAuto;
  // The time is given only while the auto-clicker runs; otherwise null stands in for a leftover
  // value.
  game["autoClickerTime"] = gm->nowAuto ? ordered_json(gm->autoClickerTime) : nullptr;
}

ordered_json TakeHaptics(platform::RecordingHaptics& haptics) {
  ordered_json list = ordered_json::array();
  // Reads the count and zeroes it in one step, so the next dump counts only later losses. It must
  // come before the loop to stay first: 3 dropped and 2 kept give three entries, and a second call
  // straight after gives [].
  AddDropped(list, std::exchange(haptics.dropped, 0));
  for (const platform::PlayedHaptic& h : haptics.played)
    list.push_back({{"t", h.time}, {"pattern", platform::HapticPatternName(h.pattern)}});
  haptics.played.clear();
  return list;
}

}  // namespace app
