/*
 * Fills the debug overlay from two sides: the mediation sandbox's fault switches and the running
 * game's state. FillOverlay first settles the switches, then rebuilds the inspector tree if it is
 * due, and last appends the text lines, which need the game's data to exist. The last shown switch
 * values and the tree's build time live in file-level variables, so they carry over from call to
 * call and are shared by every frame passed in.
 */
#include "app/window/overlay_feed.h"

#include <array>
#include <chrono>

#include "app/scene_dump.h"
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

// An entry's index ties it to the same slot in `shown` and in the overlay's switch list, so the
// order here is also the order on screen.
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

// When the inspector's tree was last built.
std::chrono::steady_clock::time_point treeBuilt{};
constexpr std::chrono::milliseconds kTreeEvery{1000};

// Calls itself for the children, so the result nests as deep as the dump does. Keys absent from
// the dump fall back to defaults: an empty label, active, no components, no children.
desktop::OverlayNode InspectorNode(const nlohmann::ordered_json& object) {
  desktop::OverlayNode node;
  node.label = object.value("name", std::string());
  node.active = object.value("active", true);
  if (object.contains("tag")) node.fields.push_back("tag " + object["tag"].get<std::string>());
  if (object.contains("position")) node.fields.push_back("position " + object["position"].dump());
  for (const auto& component : object.value("components", nlohmann::ordered_json::array())) {
    std::string line = component.value("type", std::string("?")) + ":";
    if (!component.value("enabled", true)) line += " disabled";
    for (const auto& [key, value] : component.items()) {
      if (key == "type" || key == "enabled") continue;
      // The replace handler substitutes invalid UTF-8 in a string value; the default strict one
      // would throw out of the overlay's fill.
      line += " " + key + " " +
              value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    node.fields.push_back(std::move(line));
  }
  for (const auto& child : object.value("children", nlohmann::ordered_json::array()))
    node.children.push_back(InspectorNode(child));
  node.moreChildren = object.value("moreChildren", std::size_t{0});
  return node;
}

}  // namespace

std::vector<desktop::OverlayNode> InspectorTree(const nlohmann::ordered_json& scene) {
  std::vector<desktop::OverlayNode> roots;
  for (const auto& object : scene) roots.push_back(InspectorNode(object));
  return roots;
}

void FillOverlay(desktop::OverlayFrame& frame, std::vector<desktop::OverlaySwitch>& switches) {
  MediationSandbox& sandbox = MediationSandbox::Instance();
  // Seeding `shown` and the switch with the same value keeps a newly built list from looking like
  // a flip below.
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
    // The comparison has to come before the write-back, which would erase the flip. Turning on
    // "ads: no fill" gives value true against shown false, so the fault is applied; if the sandbox
    // later clears it, both are still true, nothing is applied, and the next line turns both off.
    if (switches[i].value != shown[i]) kFaults[i].apply(sandbox, switches[i].value);
    shown[i] = switches[i].value = kFaults[i].on(sandbox);
  }
  const auto now = std::chrono::steady_clock::now();
  // An empty tree skips the wait, so the first opening fills at once. The steady clock keeps the
  // interval independent of game time.
  if (frame.treeOpen && (frame.tree.empty() || now - treeBuilt >= kTreeEvery)) {
    frame.tree = InspectorTree(SceneDump(desktop::kInspectorChildren));
    treeBuilt = now;
  }
  // Without game data the switches and the tree are already up to date; only the lines are left
  // out.
  const catbox::DataManager* data = catbox::DataManager::inst;
  if (!data) return;
  const catbox::PlayerData& p = data->player;
  frame.lines.emplace_back("money", catbox::MoneyText(p.money));
  // Both numbers count from zero: nowStage 0 with unlockCount 9 reads "1 (unlocked 10)".
  frame.lines.emplace_back("stage", std::to_string(p.nowStage + 1) + " (unlocked " +
                                        std::to_string(p.unlockCount + 1) + ")");
  // A stage outside the table shows "-" instead of reading past its end.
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
