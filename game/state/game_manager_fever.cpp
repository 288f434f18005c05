// The fever gauge, the fevers and the auto-clicker of the game manager.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/field/box_object.h"
#include "game/field/clicker_main_manager.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/runtime/delay_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/animation.h"
#include "platform/config_error.h"
#include "platform/require.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace catbox {

namespace {

// The owner the fever's missing references are reported under.
constexpr std::string_view kFever = "the fever";
constexpr float kGaugeFull = 100.0f;
constexpr float kGaugeStep = 0.1f;
constexpr float kGaugeFever = 10.0f;
constexpr float kRewardedFever = 30.0f;
constexpr float kAutoClicker = 30.0f;
constexpr float kAutoStep = 0.15f;

// The time with two decimals, as "F2" writes it.
std::string TwoDecimals(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
  return text;
}

}  // namespace

platform::Button& GameManager::FeverButton() const {
  platform::Transform& holder =
      platform::Require(fever_Button, kFever, "GameManager.fever_Button").transform();
  if (holder.childCount() > 0) {
    platform::Transform& body = *holder.GetChild(0);
    if (body.childCount() > 0)
      if (auto* button = body.GetChild(0)->gameObject().GetComponent<platform::Button>())
        return *button;
  }
  throw platform::ConfigError("GameManager.fever_Button \"" + fever_Button->Path() +
                              "\" needs a button as its first child's first child");
}

platform::Animator& GameManager::FeverButtonAnimator() const {
  platform::Transform& holder =
      platform::Require(fever_Button, kFever, "GameManager.fever_Button").transform();
  if (holder.childCount() > 0)
    if (auto* animator = holder.GetChild(0)->gameObject().GetComponent<platform::Animator>())
      return *animator;
  throw platform::ConfigError("GameManager.fever_Button \"" + fever_Button->Path() +
                              "\" needs an animator on its first child");
}

void GameManager::AddFeverPoint() {
  if (onFever) return;
  feverPoint = std::clamp(feverPoint + kGaugeStep, 0.0f, kGaugeFull);
  platform::Require(fever_Gauge, kFever, "GameManager.fever_Gauge").fillAmount = feverPoint * 0.01f;
  if (feverPoint >= kGaugeFull && !feverButtonOn) {
    feverButtonOn = true;
    FeverButtonAnimator().SetBool("On", true);
    platform::Button& button = FeverButton();
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener(platform::Delegate<>::From([this] { OnFeverTime(0); }));
  }
}

void GameManager::OnFeverTime(int type) {
  if (nowFeverUsed) return;
  nowFeverUsed = true;
  feverType = type != 0;
  const int last = DataManager::inst->player.unlockCount;
  for (int id = 0; id <= last; ++id) BoxAt(id)->SetFeverBox(type);
  StartRoutine(FeverTime(type));
}

void GameManager::OnRewardFeverTime(int type) {
  // The advert shows even while a fever runs; a reward that arrives during it is dropped.
  CallRewardEvent([this, type] { OnFeverTime(type); });
}

void GameManager::SetRewardButton() {
  platform::Button& button = FeverButton();
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener(
      platform::Delegate<>::From([this] { CallRewardEvent([this] { OnFeverTime(0); }); }));
}

void GameManager::OnAutoClicker() {
  if (nowAuto) return;
  CallRewardEvent([this] {
    // A second reward that arrives while the first still runs is not a second auto-clicker.
    if (nowAuto) return;
    nowAuto = true;
    StartRoutine(AutoClicker());
  });
}

platform::Routine GameManager::FeverTime(int type) {
  platform::Require(stageJumper, kFever, "GameManager.stageJumper").ButtonCloser();
  if (type == 0) feverPoint = 0.0f;
  platform::Button& button = FeverButton();
  platform::Require(fever_Button, kFever, "GameManager.fever_Button").SetActive(false);
  button.onClick.RemoveAllListeners();
  platform::Require(fever_Effect, kFever, "GameManager.fever_Effect").SetActive(true);
  platform::Require(fever_Background, kFever, "GameManager.fever_Background").SetActive(true);
  platform::Require(fever_UI, kFever, "GameManager.fever_UI").SetActive(true);
  if (type != 0)
    for (int id = 0; id <= DataManager::inst->player.unlockCount; ++id) BoxAt(id)->SetBoxAnimOpen();
  float time = type != 0 ? kRewardedFever : kGaugeFever;
  platform::Text& countdown =
      platform::Require(fever_Countdown, kFever, "GameManager.fever_Countdown");
  countdown.text = TwoDecimals(time);
  onFever = true;
  // The countdown counts frame durations, so a slow frame rate stretches the fever. Each step
  // waits one frame: a timed wait of the frame's own duration can slip to the frame after.
  while (time > 0.0f) {
    time -= platform::Time::deltaTime();
    countdown.text = TwoDecimals(time);
    co_await platform::NextFrame{};
  }
  platform::Require(fever_Gauge, kFever, "GameManager.fever_Gauge").fillAmount = feverPoint * 0.01f;
  onFever = false;
  nowFeverUsed = false;
  for (int id = 0; id <= DataManager::inst->player.unlockCount; ++id) {
    BoxObject& stageBox = *BoxAt(id);
    for (platform::Animator* animal : stageBox.fevers)
      if (animal) animal->gameObject().SetActive(false);
    if (type != 0) stageBox.SetBoxAnimClose();
  }
  fever_Effect->SetActive(false);
  fever_Background->SetActive(false);
  fever_UI->SetActive(false);
  fever_Button->SetActive(true);
  stageJumper->ButtonSet();
  feverButtonOn = false;
}

platform::Routine GameManager::AutoClicker() {
  co_await platform::NextFrame{};
  platform::Text& label =
      platform::Require(platform::Require(UIManager::inst, kFever, "a UIManager").text_AutoClicker,
                        kFever, "UIManager.text_AutoClicker");
  ClickerMainManager& clicker =
      platform::Require(clickerMainManager, kFever, "GameManager.clickerMainManager");
  const DelayManager& delays = platform::Require(DelayManager::inst, kFever, "a DelayManager");
  autoClickerTime = kAutoClicker;
  label.text = TwoDecimals(autoClickerTime);
  label.gameObject().SetActive(true);
  while (!(autoClickerTime < 0.0f)) {
    // Under a full-screen advert (the rewarded one closing after its reward) the countdown holds,
    // so the reward keeps its steps; on the day-over screen or in the park it runs on, but
    // nothing drops where no one plays.
    if (AdvertShown()) {
      co_await delays._dotOneHalf;
      continue;
    }
    autoClickerTime -= kAutoStep;
    label.text = TwoDecimals(autoClickerTime);
    if (!PlayStopped()) {
      clicker.SpawnCoin(true);
      clicker.StartRoutine(clicker.CallAllCatHand());
    }
    co_await delays._dotOneHalf;
  }
  label.gameObject().SetActive(false);
  nowAuto = false;
}

}  // namespace catbox
