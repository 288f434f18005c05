/*
 * Reports the running game's state as JSON text, one line per request. Line wraps the answer in an
 * object, Value picks the method for the named part, and that method gathers a JSON value and
 * prints it through Text. Most parts look at live objects and give null or an empty array when
 * these do not exist, while the player part reads the save file on disk. The recorded parts hand
 * over what has gathered and start afresh, so asking for them changes what the next request shows.
 * ReadRecorderSizes stands apart and loads the recorders' capacities from the assets.
 */
#include "app/dumps.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/field_dump.h"
#include "app/hud_dump.h"
#include "app/scene_dump.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/audio.h"
#include "platform/backend/engine.h"
#include "platform/files.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/query.h"
#include "platform/render.h"
#include "platform/resource_error.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/ui.h"
#include "services/core/services_state.h"

namespace app {

using platform::Fail;
using platform::RequiredNumber;
namespace {

// The parts that "all" prints, in this order. "scene" and "physics" are answered only when asked
// for by name.
constexpr std::array<std::string_view, 12> kParts = {"player", "game",    "ui",       "prefs",
                                                     "log",    "sdk",     "services", "render",
                                                     "hud",    "haptics", "field",    "sounds"};

// The root objects that hold UI rectangles, in the order their first rectangle was made (the
// splash canvas, kept over the play scene while it fades out, comes before the play canvas).
std::vector<const platform::GameObject*> UiRoots() {
  // A canvas has many rectangles that climb to the same root; the search keeps its first mention
  // and so the order.
  std::vector<const platform::GameObject*> roots;
  for (const platform::UIRect* rect :
       platform::Query::Components<platform::UIRect>(platform::QueryScope::Live)) {
    const platform::Transform* t = &rect->transform();
    while (t->parent()) t = t->parent();
    const platform::GameObject* root = &t->gameObject();
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  return roots;
}

nlohmann::ordered_json ColorJson(const platform::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Every dump is valid UTF-8 whatever a text in it holds: a stray byte comes out as U+FFFD.
template <class Json>
std::string Text(const Json& value) {
  // The indent of -1 keeps the whole value on one line. Without the replace handler, dump throws
  // on invalid UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Lists a parent before its children. An object without a rectangle adds no entry, but its
// children are still visited.
void AddUi(const platform::GameObject& object, const ScreenPlacement& place,
           nlohmann::ordered_json& out) {
  if (const platform::UIRect* rect = object.GetComponent<platform::UIRect>()) {
    const platform::Text* text = object.GetComponent<platform::Text>();
    platform::Vec2 center, half;
    rect->ScreenRect(center, half);
    // The corners come from centre and half size: centre (100, 50) with half (20, 10) spans (80,
    // 40) to (120, 60).
    out.push_back({{"path", object.Path()},
                   {"active", object.activeInHierarchy()},
                   {"text", text ? nlohmann::ordered_json(text->text) : nullptr},
                   {"rect", PlacedRect(center - half, center + half, place)}});
  }
  const platform::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) AddUi(t.GetChild(i)->gameObject(), place, out);
}

}  // namespace

// Needs all four sizes; a missing or unfit one fails with the file and key named, and nothing is
// defaulted.
RecorderSizes ReadRecorderSizes(const std::string& assetsDir) {
  const std::string path = platform::Files::Combine(assetsDir, "headless/recorders.json");
  const platform::FileText file = platform::Files::ReadRegularFile(path, 64 * 1024);
  const std::string where = "recorders \"" + path + "\"";
  if (!file) platform::RefuseUnread(file, where + ": cannot be read: " + file.reason);
  // The false turns parse exceptions off, so bad text comes back as a discarded value and is
  // reported with the file's name.
  const nlohmann::json json = nlohmann::json::parse(file.text, nullptr, false);
  if (json.is_discarded()) Fail(where, "is not JSON");
  const auto size = [&](const char* key) {
    const double n = RequiredNumber(json, key, where);
    // The range test is negated so that NaN fails too, and it runs first so that the cast to long
    // stays in range. 12.5 casts to 12, differs and is refused.
    if (!(n >= 4.0 && n <= 1000000.0) || n != static_cast<double>(static_cast<long>(n)))
      Fail(where, std::string("\"") + key + "\" is not a whole number from 4 to 1000000");
    return static_cast<std::size_t>(n);
  };
  RecorderSizes sizes;
  sizes.log = size("log");
  sizes.sdk = size("sdk");
  sizes.sounds = size("sounds");
  sizes.haptics = size("haptics");
  return sizes;
}

std::string Dumps::Line(std::string_view what) {
  std::string line = "{";
  if (what == "all") {
    for (std::string_view part : kParts) {
      // The line starts as "{", so a size above 1 means a part is already there and a comma is
      // due, as in {"player":null,"game":null}.
      if (line.size() > 1) line += ',';
      line += Text(nlohmann::json(part)) + ":" + Value(part);
    }
  } else {
    line += Text(nlohmann::json(what)) + ":" + Value(what);
  }
  return line + "}";
}

// The last return serves "services" and any name not matched above, so a new part needs its own
// test before it.
std::string Dumps::Value(std::string_view what) {
  if (what == "player") return Player();
  if (what == "game") return Game();
  if (what == "hud") return Text(HudJson());
  if (what == "haptics") return Text(TakeHaptics(haptics_));
  if (what == "ui") return Ui();
  if (what == "prefs") return Prefs();
  if (what == "log") return Log();
  if (what == "sdk") return Sdk();
  if (what == "render") return Render();
  if (what == "field") return Text(FieldDump(place_));
  if (what == "sounds") return Sounds();
  if (what == "scene") return Text(SceneDump());
  if (what == "physics") return Text(PhysicsDump());
  return Services();
}

std::string Dumps::Player() const {
  const std::string path = platform::Files::Combine(dataDir_, "Load.json");
  // No save file yet is an ordinary state and gives null quietly; a file that cannot be read or
  // parsed gives null as well but is also reported on err_.
  if (!platform::Files::Exists(path)) return "null";
  std::optional<std::string> text = platform::Files::ReadAllText(path);
  // The ordered form keeps the members in the file's own order.
  nlohmann::ordered_json record =
      text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
  if (!text || record.is_discarded()) {
    err_ << "dump player: " << path << " is not readable JSON\n";
    return "null";
  }
  return Text(record);
}

std::string Dumps::Game() const {
  const catbox::GameManager* gm = catbox::GameManager::inst;
  if (!gm) return "null";
  // Stays -1 when no camera is active. The loop runs on after a match, so with 0 and 2 both active
  // the answer is 2.
  int activeVCam = -1;
  for (std::size_t i = 0; i < gm->vCams.size(); ++i)
    if (gm->vCams[i] && gm->vCams[i]->activeSelf()) activeVCam = static_cast<int>(i);
  const catbox::DataManager* dm = catbox::DataManager::inst;
  nlohmann::ordered_json game = {
      {"onPlay", gm->onPlay},
      {"checkStartStage", gm->checkStartStage},
      {"activeVCam", activeVCam},
      {"money", dm ? nlohmann::ordered_json(dm->player.money) : nullptr},
      {"onFever", gm->onFever},
      {"autoCoinRunning", gm->_AutoCoinSpawnner.running()},
      {"amountCollected", gm->adComplianceHandler
                              ? nlohmann::ordered_json(gm->adComplianceHandler->amountCollected)
                              : nullptr},
  };
  // Added last, so the fever members follow the ones above in the ordered object.
  AddFeverFields(game);
  return Text(game);
}

std::string Dumps::Ui() const {
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  // Before the engine has booted the objects are not queried and the result is an empty array.
  if (platform::Engine::booted())
    for (const platform::GameObject* root : UiRoots()) AddUi(*root, place_, elements);
  return Text(elements);
}

std::string Dumps::Render() const {
  nlohmann::ordered_json draws = nlohmann::ordered_json::array();
  if (!platform::Engine::booted()) return Text(draws);
  std::vector<platform::DrawBatch> batches;
  platform::DrawList::Collect(batches);
  // A batch without a material still gets its entry, with null for material and colour; the mesh
  // must be set, as it is dereferenced.
  for (const platform::DrawBatch& b : batches)
    draws.push_back({{"mesh", *b.mesh},
                     {"material", b.material ? nlohmann::ordered_json(b.material->name) : nullptr},
                     {"color", b.material ? ColorJson(b.material->color) : nullptr},
                     {"instances", b.instances}});
  return Text(draws);
}

std::string Dumps::Prefs() const {
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& [key, value] : platform::PlayerPrefs::All()) prefs[key] = value;
  return Text(prefs);
}

std::string Dumps::Log() {
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  // The dropped count is taken and added ahead of the entries, so a reader learns of the gap
  // first.
  AddDropped(lines, log_.TakeDropped());
  for (const platform::LogEntry& e : log_.Take())
    lines.push_back(
        {{"t", e.time}, {"type", platform::Log::TypeName(e.type)}, {"message", e.message}});
  return Text(lines);
}

std::string Dumps::Sounds() {
  nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
  // Gives null when the audio backend is not the recording one; the dump is then an empty array.
  auto* audio = dynamic_cast<platform::RecordingAudio*>(platform::AudioListener::backend());
  if (audio) {
    // Reads the count and resets it in one step, so the next dump tells only of sounds dropped
    // since this one.
    AddDropped(sounds, std::exchange(audio->dropped, 0));
    for (const platform::PlayedSound& s : audio->played)
      sounds.push_back({{"t", s.time}, {"clip", s.clip}});
    // Cleared once copied, so each sound appears in one dump only.
    audio->played.clear();
  }
  return Text(sounds);
}

std::string Dumps::Services() const { return Text(Orvane::ServicesState()); }

std::string Dumps::Sdk() const {
  // Uses the plain JSON type, which sorts member names, unlike the ordered one of the other parts;
  // Text accepts both.
  nlohmann::json records = nlohmann::json::array();
  AddDropped(records, sandbox::SdkRecorder::TakeDropped());
  for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::TakeNew())
    records.push_back(sandbox::SdkRecorder::ToJson(r));
  return Text(records);
}

}  // namespace app
