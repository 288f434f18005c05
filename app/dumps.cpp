#include "app/dumps.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sandbox/sdk_recorder.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 7> kParts = {"player", "game", "ui",      "prefs",
                                                    "log",    "sdk",  "services"};

}  // namespace

std::string Dumps::Line(std::string_view what) {
  std::string line = "{";
  if (what == "all") {
    for (std::string_view part : kParts) {
      if (line.size() > 1) line += ',';
      line += nlohmann::json(part).dump() + ":" + Value(part);
    }
  } else {
    line += nlohmann::json(what).dump() + ":" + Value(what);
  }
  return line + "}";
}

std::string Dumps::Value(std::string_view what) {
  if (what == "player") return Player();
  if (what == "game") return Game();
  if (what == "ui") return Ui();
  if (what == "prefs") return Prefs();
  if (what == "log") return Log();
  if (what == "sdk") return Sdk();
  return Services();
}

std::string Dumps::Player() const {
  const std::string path = platform::Files::Combine(dataDir_, "Load.json");
  if (!platform::Files::Exists(path)) return "null";
  std::optional<std::string> text = platform::Files::ReadAllText(path);
  // The ordered form keeps the members in the file's own order.
  nlohmann::ordered_json record =
      text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
  if (!text || record.is_discarded()) {
    err_ << "dump player: " << path << " is not readable JSON\n";
    return "null";
  }
  return record.dump();
}

std::string Dumps::Prefs() const {
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& [key, value] : platform::PlayerPrefs::All()) prefs[key] = value;
  return prefs.dump();
}

std::string Dumps::Log() {
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (const platform::LogEntry& e : log_.Take())
    lines.push_back(
        {{"t", e.time}, {"type", platform::Log::TypeName(e.type)}, {"message", e.message}});
  return lines.dump();
}

std::string Dumps::Sdk() const {
  nlohmann::json records = nlohmann::json::array();
  for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::TakeNew())
    records.push_back(sandbox::SdkRecorder::ToJson(r));
  return records.dump();
}

}  // namespace app
