/*
 * Start brings the panels, boxes and cameras in line with the saved player record, then either
 * opens the park or calls OnGameSet, which starts the day, the coin routine, the field view and
 * the boxes. AddMoney and SubMoney change that shared record, rewrite the label and then save.
 * Advert events only flip two flags, which PlayStopped combines with onPlay and the day-over
 * screen to hold back idle coins. Loops driven by the save reach boxes through BoxAt, so an index
 * without a box raises a configuration error. Both boxs and vCams must be filled before Start,
 * which passes their sizes to FitToField.
 */
#include "game/state/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "game/field/box_object.h"
#include "game/field/clicker_main_manager.h"
#include "game/field/park_controller.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/hud/upgrade_manager.h"
#include "game/options/option_manager.h"
#include "game/runtime/delay_manager.h"
#include "game/runtime/scene_changer.h"
#include "game/state/data_manager.h"
#include "game/state/money_text.h"
#include "game/state/stage_data_table.h"
#include "platform/application.h"
#include "platform/config_error.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/require.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "services/ads/ads_manager.h"

namespace catbox {

GameManager* GameManager::inst = nullptr;

namespace {

// Money is a 32-bit amount: sums beyond its range stop at the limit instead of wrapping round.
int Saturate(std::int64_t value) {
  // The limits are held in 64 bits so the comparison happens before narrowing: 2147483000 + 1000
  // is 2147484000 and comes back as 2147483647.
  constexpr std::int64_t kLow = std::numeric_limits<int>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

// The whole number with at least two digits, as "D2" writes it: 1 → "01", -5 → "-05".
std::string TwoDigits(int value) {
  const bool negative = value < 0;
  // Widened before the sign flips, because the lowest int has no positive counterpart in 32 bits.
  std::string digits = std::to_string(negative ? -static_cast<std::int64_t>(value) : value);
  // Padding comes before the sign is added, so the minus never counts as a digit: -5 becomes "5",
  // "05", then "-05".
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

void GameManager::Awake() {
  inst = this;
  platform::Input::SetMultiTouchEnabled(false);
  platform::Application::SetTargetFrameRate(60);
}

void GameManager::OnDestroy() {
  // Only the current holder clears the pointer; an older manager destroyed after a newer one woke
  // must not wipe the newer one's entry.
  if (inst == this) inst = nullptr;
}

void GameManager::OnEnable() {
  using Handler = platform::Delegate<>;
  // Each before/after pair raises and lowers one flag. The handlers are bound to this object, so
  // the subscriptions are kept in adverts_ for OnDisable to drop.
  adverts_.beforeInterstitial = Orvane::AdsManager::OnBeforeInterstitial.Subscribe(
      Handler::Bind<&GameManager::OnInterstitialShown>(this));
  adverts_.afterInterstitial = Orvane::AdsManager::OnAfterInterstitial.Subscribe(
      Handler::Bind<&GameManager::OnInterstitialClosed>(this));
  adverts_.beforeRewarded = Orvane::AdsManager::OnBeforeRewarded.Subscribe(
      Handler::Bind<&GameManager::OnRewardedShown>(this));
  adverts_.afterRewarded = Orvane::AdsManager::OnAfterRewarded.Subscribe(
      Handler::Bind<&GameManager::OnRewardedClosed>(this));
}

void GameManager::OnDisable() {
  adverts_.beforeInterstitial = {};
  adverts_.afterInterstitial = {};
  adverts_.beforeRewarded = {};
  adverts_.afterRewarded = {};
  // Once unsubscribed, this component no longer hears an advert close; a flag left raised would
  // keep PlayStopped true after the next enable.
  interstitialShown_ = false;
  rewardedShown_ = false;
}

bool GameManager::PlayStopped() const {
  if (!onPlay || AdvertShown()) return true;
  // A missing handler counts as a day that is not over, whereas AddMoney and OnGameSet treat it as
  // an error.
  return adComplianceHandler && adComplianceHandler->dayOverShown();
}

void GameManager::Start() {
  PlayerData& player = DataManager::inst->player;
  UIManager& ui = platform::Require(UIManager::inst, *this, "UIManager in the scene");
  platform::Require(OptionManager::inst, *this, "OptionManager in the scene").OnOption();
  platform::Require(upgradeManager, *this, "upgradeManager").SetButtons();
  platform::Require(ui.addCatButton, *this, "UIManager.addCatButton").SetButton();
  StageJumper& jumper = platform::Require(stageJumper, *this, "stageJumper");
  // Finds the smallest cat count of any box: counts of 3, 2 and 3 give 2. Starting at the int
  // limit lets the first box set the value, a null box counts as 0, and an empty field gives 0
  // instead of the limit.
  int seats = boxs.empty() ? 0 : std::numeric_limits<int>::max();
  for (const BoxObject* stageBox : boxs)
    seats = std::min(seats, stageBox ? static_cast<int>(stageBox->cats.size()) : 0);
  // Runs before StageJump and BoxSetting use the record; player is a reference, so they see
  // whatever values this call leaves there.
  DataManager::inst->FitToField(static_cast<int>(boxs.size()), static_cast<int>(vCams.size()),
                                seats);
  jumper.StageJump(player.nowStage);
  jumper.ButtonSet();
  MoneySet(platform::Require(addMoneyEffecter, *this, "addMoneyEffecter").text_MoneyText,
           player.money);
  if (platform::PlayerPrefs::GetInt("FirstFever") == 1)
    platform::Require(ui.fever_RVSign, *this, "UIManager.fever_RVSign").SetActive(true);
  // On a first play stageCat is empty, so this does nothing.
  BoxSetting();

  if (!player.stageCat.empty()) {
    OnGameSet();
    return;
  }
  // First play: the field waits until the first stage's cat is picked in the park.
  onPlay = false;
  checkStartStage = true;
  // Placed after ButtonSet, so the button ends up hidden whatever that call decided.
  platform::Require(jumper.btn_NextStage, *this, "stageJumper.btn_NextStage")
      .gameObject()
      .SetActive(false);
  platform::Require(parkController, *this, "parkController").SetRandomCats(10);
  platform::Require(ui.ui_Bottom, *this, "UIManager.ui_Bottom").alpha = 0.0f;
  platform::Require(ui.ui_Top, *this, "UIManager.ui_Top").alpha = 0.0f;
  platform::UI::SetTouchEnabled(false);
  // This is the ray caster's own flag, separate from the manager's onPlay cleared above.
  platform::Require(touchRayCastManager, *this, "touchRayCastManager").onPlay = true;
  SetVCam(0);
}

void GameManager::MoneySet(platform::Text* text, double cnt) {
  if (!text) throw platform::ConfigError("a money label to write the money text into is missing");
  text->text = MoneyText(cnt);
}

void GameManager::AddMoney(int count) {
  // The day's total receives the full count, even when the money below stops at the int limit.
  platform::Require(adComplianceHandler, *this, "adComplianceHandler").AddCollected(count);
  PlayerData& player = DataManager::inst->player;
  player.money = Saturate(std::int64_t{player.money} + count);
  MoneySet(platform::Require(addMoneyEffecter, *this, "addMoneyEffecter").text_MoneyText,
           player.money);
  DataManager::inst->Save_Data();
}

void GameManager::SubMoney(int count) {
  PlayerData& player = DataManager::inst->player;
  // Nothing here stops an overdraft: 50 minus 80 is stored as -30, so the price check has to come
  // first. The day's total is left alone.
  player.money = Saturate(std::int64_t{player.money} - count);
  MoneySet(platform::Require(addMoneyEffecter, *this, "addMoneyEffecter").text_MoneyText,
           player.money);
  DataManager::inst->Save_Data();
}

// Level 4 makes a coin worth 5. The checked at() throws when the focused stage has no income
// entry.
int GameManager::ReturnNowIncome() const {
  const PlayerData& player = DataManager::inst->player;
  // A save may hold any level up to the 32-bit limit; the worth stops there instead of wrapping.
  return Saturate(
      std::int64_t{player.upgrade_Income.at(static_cast<std::size_t>(player.nowStage))} + 1);
}

void GameManager::AnimSpeedSet() {
  // unlockCount is the highest index, not a size, hence the inclusive loop: 2 covers boxes 0, 1
  // and 2.
  const int last = DataManager::inst->player.unlockCount;
  for (int id = 0; id <= last; ++id) BoxAt(id)->SetSpeed();
}

void GameManager::BoxSetting() {
  // Counts chosen cats instead of unlocked stages, so a box still waiting for its cat is left out.
  const int count = static_cast<int>(DataManager::inst->player.stageCat.size());
  for (int id = 0; id < count; ++id) BoxAt(id)->OnStart(id);
}

void GameManager::SetVCam(int id) {
  // Checked before the wipe and the switch-off, so a bad id leaves the current view untouched.
  if (id < 0 || id >= static_cast<int>(vCams.size()) || !vCams[static_cast<std::size_t>(id)])
    throw platform::ConfigError("GameManager on \"" + gameObject().Path() +
                                "\" has no camera set-up " + std::to_string(id) + " (it has " +
                                std::to_string(vCams.size()) + ")");
  platform::Require(sceneChanger, *this, "sceneChanger").Changer();
  for (platform::GameObject* vCam : vCams)
    if (vCam) vCam->SetActive(false);
  vCams[static_cast<std::size_t>(id)]->SetActive(true);
}

void GameManager::StageCameraSet() {
  const int unlocked = DataManager::inst->player.unlockCount;
  // The steps follow rows of three boxes: 0 is a single box, up to 2 fills the first row, up to 5
  // the second, and 6 or more needs the widest view.
  if (unlocked == 0)
    SetVCam(1);
  else if (unlocked <= 2)
    SetVCam(2);
  else if (unlocked <= 5)
    SetVCam(3);
  else
    SetVCam(4);
}

void GameManager::StartBoxSet() {
  const int last = DataManager::inst->player.unlockCount;
  for (int id = 0; id <= last; ++id) BoxAt(id)->gameObject().SetActive(true);
}

void GameManager::OnGameSet() {
  platform::Require(adComplianceHandler, *this, "adComplianceHandler").StartDay();
  // Stopping the earlier routine keeps a repeated call from leaving two loops that would double
  // the idle coins.
  if (_AutoCoinSpawnner.running()) StopRoutine(_AutoCoinSpawnner);
  // The routine waits before its first drop, so it can start ahead of the camera and boxes. It
  // also drops nothing while onPlay is false, which this method does not change.
  _AutoCoinSpawnner = StartRoutine(AutoCoinSpawnner());
  inst->StageCameraSet();
  StartBoxSet();
}

void GameManager::CallRewardEvent(std::function<void()> method) {
  // Without an advert to show nothing happens: the game offers no substitute reward.
  Orvane::AdsManager::ShowRewarded(std::move(method));
}

void GameManager::SetStage(int level) {
  const int stages = DataManager::inst->maximizeStageSize;
  if (stages <= 0)
    throw platform::ConfigError("DataManager.maximizeStageSize must be at least 1, not " +
                                std::to_string(stages));
  // Assets are numbered from 1, so a remainder of 0 means the last one: with 5 stages, level 5
  // loads 5 and level 12 loads 2, while the label still says "Stage 12". Levels are expected to
  // start at 1.
  const int remainder = level % stages;
  const int stage = remainder == 0 ? stages : remainder;
  currentyDataTable = platform::Resources::Load<StageDataTable>("Stages/" + std::to_string(stage));
  platform::Require(
      platform::Require(UIManager::inst, *this, "UIManager in the scene").text_StageLevel, *this,
      "UIManager.text_StageLevel")
      .text = "Stage " + TwoDigits(level);
}

void GameManager::SetBoxObjects() {
  const platform::Transform& parent = platform::Require(body_Boxs, *this, "body_Boxs");
  // A child without a BoxObject still takes a slot, which keeps later boxes at their stage
  // numbers; BoxAt reports the gap when it is asked for.
  boxs.clear();
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    boxs.push_back(parent.GetChild(i)->gameObject().GetComponent<BoxObject>());
}

void GameManager::SetCameraRigs() {
  const platform::Transform& parent = platform::Require(cameraRigs, *this, "cameraRigs");
  // Child order decides the view numbers used by SetVCam, so reordering the rigs changes which
  // view opens.
  vCams.clear();
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    vCams.push_back(&parent.GetChild(i)->gameObject());
}

BoxObject* GameManager::BoxAt(int index) const {
  // The range is tested before the entry is read, and null entries are refused too, so callers can
  // use the result without a check.
  if (index < 0 || index >= static_cast<int>(boxs.size()) || !boxs[static_cast<std::size_t>(index)])
    throw platform::ConfigError("GameManager on \"" + gameObject().Path() + "\" has no box " +
                                std::to_string(index) + " (it has " + std::to_string(boxs.size()) +
                                ")");
  return boxs[static_cast<std::size_t>(index)];
}

platform::Routine GameManager::AutoCoinSpawnner() {
  for (;;) {
    // Fever and play are tested after the wait, so a drop that falls due during either pause is
    // skipped, not made up later.
    co_await platform::Require(DelayManager::inst, *this, "DelayManager in the scene")._three;
    // Idle coins wait for a grab; none drop while no one can grab them.
    if (!onFever && !PlayStopped())
      platform::Require(clickerMainManager, *this, "clickerMainManager").SpawnCoin(true);
  }
}

}  // namespace catbox
