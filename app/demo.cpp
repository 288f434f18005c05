/*
 * Launches the game, drives it through the front end like a player and narrates what happened.
 * RunDemo sets the order: wait for the play scene, pick a cat on a first play, tap the field, buy
 * upgrades, play a rewarded fever, then see a day end and a new one start. Game time moves on
 * through Player, which also watches the save file for changes. The helpers read progress from the
 * game's singletons, so they need the play scene to be running.
 */
#include "app/demo.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/field_dump.h"
#include "app/script_runner.h"
#include "game/field/clicker_main_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/ui_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/json_reader.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace app {

using platform::Fail;
using platform::RequiredArray;
using platform::RequiredInt;
using platform::RequiredNumber;
using platform::RequiredString;
namespace {

constexpr const char* kPlanFile = "scripts/demo.json";

// How the demo plays, from "scripts/demo.json": the button that takes the picked cat, and how many
// field taps at what pace, then how long it lets the coins settle.
struct Plan {
  std::string getButton;
  int taps = 0;
  // Seconds of game time between taps, passed to Player::Wait; settle is in seconds too.
  double tapEvery = 0.0;
  double settle = 0.0;
  std::vector<std::string> upgrades;  // the upgrade buttons to buy from, in order
  int tapsPerPurchase = 0;            // how many taps the demo spends saving for one upgrade
  std::string rewardFever;            // the rewarded-fever button
  std::string continueButton;         // the day-over screen's continue button
};

// A missing or mistyped member fails here, before the first tap, instead of halfway through the
// demo.
Plan ReadPlan() {
  const nlohmann::json& j = platform::Resources::LoadAssetJson(kPlanFile);
  const std::string where = "demo plan";
  Plan plan;
  plan.getButton = RequiredString(j, "getButton", where);
  plan.taps = RequiredInt(j, "taps", where);
  plan.tapEvery = RequiredNumber(j, "tapEvery", where);
  plan.settle = RequiredNumber(j, "settle", where);
  // An empty array is accepted and makes BuyUpgrades do nothing. The paths are copied, so the plan
  // does not depend on the loaded asset.
  for (const nlohmann::json& path : RequiredArray(j, "upgrades", where)) {
    if (!path.is_string()) Fail(where, "\"upgrades\" must hold button paths");
    plan.upgrades.push_back(path.get<std::string>());
  }
  plan.tapsPerPurchase = RequiredInt(j, "tapsPerPurchase", where);
  plan.rewardFever = RequiredString(j, "rewardFever", where);
  plan.continueButton = RequiredString(j, "continueButton", where);
  return plan;
}

// Runs frames on the front end and counts how often the save file's content changed.
class Player {
 public:
  // The first read sets the baseline, so a save file that already exists is not counted as a
  // change.
  Player(platform::FrontEnd& frontEnd, std::string savePath)
      : frontEnd_(frontEnd), savePath_(std::move(savePath)), last_(Read()) {}

  // Looks at the file after each frame, so several writes within one frame count once.
  void Frames(long count) {
    for (long i = 0; i < count; ++i) {
      frontEnd_.RunFrame();
      Look();
    }
  }
  void Wait(double seconds) { Frames(frontEnd_.FramesFor(seconds)); }
  // The tap goes straight to the front end and not through Frames, so it needs its own look at the
  // file.
  void Tap(platform::Vec2 point) {
    frontEnd_.Tap(point);
    Look();
  }
  int saves() const { return saves_; }

 private:
  std::optional<std::string> Read() const { return platform::Files::ReadAllText(savePath_); }
  // Compares the whole content. The file appearing, vanishing or changing counts as one save; a
  // rewrite with identical bytes does not.
  void Look() {
    std::optional<std::string> now = Read();
    if (now != last_) ++saves_;
    last_ = std::move(now);
  }

  platform::FrontEnd& frontEnd_;
  // Must stay declared before last_: members are initialised in declaration order, and the first
  // Read() uses this path.
  std::string savePath_;
  std::optional<std::string> last_;
  int saves_ = 0;
};

// Prefers the text on the money label, which is what a player sees. Without a label it falls back
// to the recorded money, and to "$0" when there is no data manager either.
std::string MoneyLabel() {
  const catbox::GameManager* gm = catbox::GameManager::inst;
  if (gm && gm->addMoneyEffecter && gm->addMoneyEffecter->text_MoneyText)
    return gm->addMoneyEffecter->text_MoneyText->text;
  return "$" +
         std::to_string(catbox::DataManager::inst ? catbox::DataManager::inst->player.money : 0);
}

bool SelectorOpen() {
  const catbox::UIManager* ui = catbox::UIManager::inst;
  return ui && ui->ui_Selector && ui->ui_Selector->activeInHierarchy();
}

// Taps the first park cat at its point on the screen, as a player would, then takes it.
bool PickParkCat(const Plan& plan, Player& player, std::ostream& out) {
  // The cats walk off from where they were placed after half a second at the earliest.
  player.Wait(0.2);
  const nlohmann::ordered_json field = FieldDump();
  const nlohmann::ordered_json& cats = field["park"]["cats"];
  // The empty test must come first, as indexing a const JSON array past its end is undefined. A
  // null "screen" leaves no point to tap.
  if (cats.empty() || cats[0]["screen"].is_null()) return false;
  const platform::Vec2 point(cats[0]["screen"][0].get<float>(), cats[0]["screen"][1].get<float>());
  player.Tap(point);
  // The open selector is the proof that the tap hit a cat; otherwise the caller reports that none
  // was picked.
  if (!SelectorOpen()) return false;
  out << "  a tap at (" << point.x << ", " << point.y << ") picked a cat of colour "
      << cats[0]["color"] << "; the demo takes it\n";
  // The selector takes presses once its opening animation has ended.
  player.Wait(0.5);
  platform::GameObject* get = platform::GameObject::Find(plan.getButton);
  platform::Button* button = get ? get->GetComponent<platform::Button>() : nullptr;
  if (!button) Fail("demo plan getButton", "no button at \"" + plan.getButton + "\"");
  platform::UI::Click(*button);
  // Time for the choice to take effect before onPlay is read as the result.
  player.Wait(2.0);
  return catbox::GameManager::inst && catbox::GameManager::inst->onPlay;
}

// Fails with the path when the object or its Button is missing, so callers can use the reference
// unchecked.
platform::Button& ButtonAt(const std::string& path) {
  platform::GameObject* obj = platform::GameObject::Find(path);
  platform::Button* button = obj ? obj->GetComponent<platform::Button>() : nullptr;
  if (!button) Fail("demo plan", "no button at \"" + path + "\"");
  return *button;
}

// Adds the three upgrade levels of the current stage, so buying any one of them changes the sum: 2
// + 1 + 0 = 3 becomes 4. Needs a data manager; a stage outside the lists throws through at().
int UpgradeLevels() {
  const catbox::PlayerData& record = catbox::DataManager::inst->player;
  const auto stage = static_cast<std::size_t>(record.nowStage);
  return record.upgrade_Income.at(stage) + record.upgrade_Speed.at(stage) +
         record.upgrade_Count.at(stage);
}

// When a day has ended and its continue button has come, tells so and presses it.
void ContinueAfterDayOver(const Plan& plan, std::ostream& out) {
  const catbox::AdComplianceHandler& day = *catbox::GameManager::inst->adComplianceHandler;
  // The button counts as come once its x scale has reached 1. Until then this returns without
  // effect, so it can be called after each tap.
  if (!day.gameObject().activeInHierarchy() || day._buttonRt->transform().localScale().x < 1.0f)
    return;
  out << "  the day ended: the screen said \""
      << day._collectedLabelRt->gameObject().GetComponent<platform::Text>()->text
      << "\", then offered the interstitial; the demo presses continue\n";
  platform::UI::Click(ButtonAt(plan.continueButton));
}

// Taps until each upgrade is affordable, then buys it.
void BuyUpgrades(const Plan& plan, Player& player, platform::Vec2 tapAt, std::ostream& out) {
  for (const std::string& path : plan.upgrades) {
    platform::Button& button = ButtonAt(path);
    const platform::Transform* priceNode = button.gameObject().transform().Find("Price");
    const platform::Text* priceText =
        priceNode ? priceNode->gameObject().GetComponent<platform::Text>() : nullptr;
    // Copied before the first press, so the report gives the price asked then and not what the
    // label shows after the purchase.
    const std::string price = priceText ? priceText->text : "?";
    const int before = UpgradeLevels();
    int taps = 0;
    // Presses before it taps, so an upgrade already within reach is bought after 0 taps. With
    // tapsPerPurchase 3 there are at most three presses and three taps.
    for (; taps < plan.tapsPerPurchase; ++taps) {
      platform::UI::Click(button);
      // A press that buys nothing leaves the sum unchanged, so the levels tell whether it worked.
      if (UpgradeLevels() != before) break;
      player.Tap(tapAt);
      player.Wait(plan.tapEvery);
      // A day can end while the demo saves up, and its screen has to be continued before play goes
      // on.
      ContinueAfterDayOver(plan, out);
    }
    if (UpgradeLevels() != before)
      out << "  after " << taps << " more taps bought " << button.gameObject().name() << " for "
          << price << "; money " << MoneyLabel() << "\n";
    else
      out << "  " << button.gameObject().name() << " (" << price << ") stayed out of reach\n";
  }
}

std::int64_t Collected() {
  const catbox::ClickerMainManager* clicker = catbox::ClickerMainManager::inst;
  return clicker ? clicker->collected : 0;
}

}  // namespace

int RunDemo(const LaunchDef& def, platform::FrontEnd& frontEnd, std::ostream& out) {
  // The same file name that the player dump reads, in the same data folder.
  const std::string savePath = platform::Files::Combine(def.dataDir, "Load.json");
  out << "catbox demo, without a window. Data folder: " << def.dataDir << "\n";
  // Launch comes before the plan, which is loaded through the game's resources, and before Player
  // takes its baseline of the save file.
  Launch(def);
  const Plan plan = ReadPlan();
  Player player(frontEnd, savePath);
  RunUntilPlaySceneStarted(frontEnd);
  out << "The splash handed over to the play scene after " << platform::Time::time()
      << " s. Money: " << MoneyLabel() << "\n";

  const catbox::GameManager* gm = catbox::GameManager::inst;
  // onPlay is still false when no box has been placed; with a record that is already in play this
  // step is skipped.
  if (gm && !gm->onPlay) {
    out << "First play: the park is open to choose the first box's cat.\n";
    if (!PickParkCat(plan, player, out)) {
      out << "No cat was picked; the game stays in the park.\n";
      out << "The save file is " << savePath << "\n";
      // Staying in the park is reported but still ends with status 0.
      return 0;
    }
    out << "The first box is on the field.\n";
  }

  const platform::Vec2 middle(platform::Input::screenWidth() * 0.5f,
                              platform::Input::screenHeight() * 0.5f);
  // Starting values for the report, which prints differences: 12 saves now against 3 here reads as
  // 9 rewrites.
  const int savesBefore = player.saves();
  const std::string moneyBefore = MoneyLabel();
  const std::int64_t collectedBefore = Collected();
  out << "Tapping the field " << plan.taps << " times, one tap every " << plan.tapEvery << " s:\n";
  for (int i = 1; i <= plan.taps; ++i) {
    player.Tap(middle);
    player.Wait(plan.tapEvery);
    out << "  tap " << i << ": money " << MoneyLabel() << "\n";
  }
  player.Wait(plan.settle);
  out << "After the coins settled: money " << MoneyLabel() << " (was " << moneyBefore << "), "
      << (Collected() - collectedBefore) << " coins reached the collector; the save file was "
      << "rewritten " << (player.saves() - savesBefore) << " times.\n";

  out << "Buying upgrades:\n";
  BuyUpgrades(plan, player, middle, out);

  catbox::GameManager& game = *catbox::GameManager::inst;
  out << "The rewarded fever: the demo presses its button and watches the advert.\n";
  platform::UI::Click(ButtonAt(plan.rewardFever));
  // Gives the advert at most 900 frames, 15 s at 60 frames a second, and stops as soon as the
  // fever starts.
  for (int i = 0; i < 60 * 15 && !game.onFever; ++i) player.Frames(1);
  if (game.onFever) {
    out << "  the reward started a fever of " << game.fever_Countdown->text
        << " s; tapping through it:\n";
    const std::string moneyAtStart = MoneyLabel();
    // The wait in each pass moves game time on, which lets the fever run out. A day ending
    // meanwhile is continued from here.
    while (game.onFever) {
      player.Tap(middle);
      player.Wait(plan.tapEvery);
      ContinueAfterDayOver(plan, out);
    }
    out << "  the fever ended; money " << MoneyLabel() << " (was " << moneyAtStart << ")\n";
  } else {
    out << "  no advert could be shown, so no fever\n";
  }

  catbox::AdComplianceHandler& day = *game.adComplianceHandler;
  // Clears a day-over screen that is already up; otherwise the wait for the day's end below would
  // finish at once. The second that follows gives it time to close.
  ContinueAfterDayOver(plan, out);
  player.Wait(1.0);
  out << "Waiting for the day's end (" << static_cast<int>(day.dayTimeLeft()) << " s left):\n";
  while (!day.gameObject().activeInHierarchy()) player.Frames(1);
  player.Wait(1.0);
  out << "  the day-over screen says \""
      << day._collectedLabelRt->gameObject().GetComponent<platform::Text>()->text << "\"\n";
  // At most 1800 frames, 30 s at 60 frames a second, for the button to reach full scale.
  for (int i = 0; i < 60 * 30 && day._buttonRt->transform().localScale().x < 1.0f; ++i)
    player.Frames(1);
  out << "  the interstitial closed and the continue button came; the demo continues\n";
  platform::UI::Click(ButtonAt(plan.continueButton));
  player.Wait(1.0);
  out << "A new day: " << static_cast<int>(day.dayTimeLeft()) << " s left, money " << MoneyLabel()
      << ".\n";
  out << "The save file is " << savePath << "\n";
  return 0;
}

}  // namespace app
