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
  bool (*on)(const MediationSandbox&);  // the sandbox's own state, which a restart resets
};

const std::array<Fault, 4> kFaults = {{
    {"ads: no fill", [](MediationSandbox& s, bool on) { s.FailNextLoads(on ? kAlways : 0); },
     [](const MediationSandbox& s) { return s.failingLoads() > 0; }},
    {"ads: display failure",
     [](MediationSandbox& s, bool on) { s.FailNextShows(on ? kAlways : 0); },
     [](const MediationSandbox& s) { return s.failingShows() > 0; }},
    {"ads: close before reward",
     [](MediationSandbox& s, bool on) { s.CloseNextBeforeReward(on ? kAlways : 0); },
     [](const MediationSandbox& s) { return s.closingBeforeReward() > 0; }},
    {"ads: never answer", [](MediationSandbox& s, bool on) { s.SetNeverAnswer(on); },
     [](const MediationSandbox& s) { return s.neverAnswers(); }},
}};

// What the switches showed when last filled: a switch that differs now was flipped by the player.
std::array<bool, kFaults.size()> shown{};

}  // namespace

void FillOverlay(desktop::OverlayFrame& frame, std::vector<desktop::OverlaySwitch>& switches) {
  MediationSandbox& sandbox = MediationSandbox::Instance();
  if (switches.size() != kFaults.size()) {
    switches.clear();
    for (std::size_t i = 0; i < kFaults.size(); ++i) {
      shown[i] = kFaults[i].on(sandbox);
      switches.push_back({kFaults[i].label, shown[i]});
    }
  }
  // A flip reaches the sandbox; then every switch shows the sandbox as it is (a restart or a
  // counted fault running out clears it).
  for (std::size_t i = 0; i < kFaults.size(); ++i) {
    if (switches[i].value != shown[i]) kFaults[i].apply(sandbox, switches[i].value);
    shown[i] = switches[i].value = kFaults[i].on(sandbox);
  }
  const catbox::DataManager* data = catbox::DataManager::inst;
  if (!data) return;
  const catbox::PlayerData& p = data->player;
  frame.lines.emplace_back("money", catbox::MoneyText(p.money));
  frame.lines.emplace_back("stage", std::to_string(p.nowStage + 1) + " (unlocked " +
                                        std::to_string(p.unlockCount + 1) + ")");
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
