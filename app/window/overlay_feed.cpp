/*
 * Sends flipped fault switches to the mediation sandbox, then appends the game's current figures
 * to the overlay frame. Switches and fault table entries are matched by index, and a file-level
 * array keeps the state last sent, so it outlives any one frame or switch list. The switches come
 * first because they need no game, while the lines are added only once a DataManager exists.
 */
#include "app/window/overlay_feed.h"

#include <array>

#include "game/field/clicker_main_manager.h"
#include "game/state/data_manager.h"
#include "game/state/money_text.h"
#include "platform/files.h"
#include "platform/sandbox/mediation_sandbox.h"

namespace app {

namespace {

using sandbox::MediationSandbox;

constexpr int kAlways = 1000000;  // "from now on" for the sandbox's counted faults

struct Fault {
  const char* label;
  void (*apply)(MediationSandbox&, bool);
};

const std::array<Fault, 4> kFaults = {{
    {"ads: no fill", [](MediationSandbox& s, bool on) { s.FailNextLoads(on ? kAlways : 0); }},
    {"ads: display failure",
     [](MediationSandbox& s, bool on) { s.FailNextShows(on ? kAlways : 0); }},
    {"ads: close before reward",
     [](MediationSandbox& s, bool on) { s.CloseNextBeforeReward(on ? kAlways : 0); }},
    {"ads: never answer", [](MediationSandbox& s, bool on) { s.SetNeverAnswer(on); }},
}};

// What the sandbox was last told, so a switch acts only when the player flips it.
std::array<bool, kFaults.size()> applied{};

}  // namespace

void FillOverlay(desktop::OverlayFrame& frame, std::vector<desktop::OverlaySwitch>& switches) {
  // A list of another size, such as an empty one, is rebuilt from the remembered states, so the
  // loop below then finds no difference and sends nothing.
  if (switches.size() != kFaults.size()) {
    switches.clear();
    for (std::size_t i = 0; i < kFaults.size(); ++i)
      switches.push_back({kFaults[i].label, applied[i]});
  }
  for (std::size_t i = 0; i < kFaults.size(); ++i) {
    if (switches[i].value == applied[i]) continue;
    applied[i] = switches[i].value;
    kFaults[i].apply(MediationSandbox::Instance(), applied[i]);
  }
  const catbox::DataManager* data = catbox::DataManager::inst;
  if (!data) return;
  const catbox::PlayerData& p = data->player;
  frame.lines.emplace_back("money", catbox::MoneyText(p.money));
  // Both numbers count from zero, so nowStage 0 with unlockCount 9 reads "1 (unlocked 10)".
  frame.lines.emplace_back("stage", std::to_string(p.nowStage + 1) + " (unlocked " +
                                        std::to_string(p.unlockCount + 1) + ")");
  // Picks the current stage's entry: for {4, 0, 7}, nowStage 2 gives "7" and nowStage 3 gives "-"
  // instead of reading past the end.
  const auto level = [&](const std::vector<int>& levels) {
    return p.nowStage >= 0 && static_cast<std::size_t>(p.nowStage) < levels.size()
               ? std::to_string(levels[static_cast<std::size_t>(p.nowStage)])
               : std::string("-");
  };
  frame.lines.emplace_back("levels", "income " + level(p.upgrade_Income) + ", speed " +
                                         level(p.upgrade_Speed) + ", count " +
                                         level(p.upgrade_Count));
  if (const catbox::ClickerMainManager* clicker = catbox::ClickerMainManager::inst)
    frame.lines.emplace_back("coins alive", std::to_string(clicker->liveCoins().size()));
  frame.lines.emplace_back(
      "save file", platform::Files::Combine(platform::Files::persistentDataPath(), "Load.json"));
}

}  // namespace app
