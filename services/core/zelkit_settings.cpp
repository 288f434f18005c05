/*
 * Finds the settings asset and builds it from JSON. Every lookup searches the resources again, and
 * a single match replaces the stored asset. Parsing starts from a default-constructed object, so a
 * missing member keeps its default.
 */
#include "services/core/zelkit_settings.h"

#include <exception>
#include <vector>

#include "platform/log.h"
#include "services/core/json_fields.h"

namespace Orvane {
namespace {

using Found = std::vector<std::shared_ptr<ZelkitSettings>>;

// The services layer never throws to its callers: an unreadable resource counts as none found.
Found LoadAllUnder(std::string_view path) {
  try {
    return platform::Resources::LoadAll<ZelkitSettings>(path);
  } catch (const std::exception& e) {
    // Goes straight to platform::Log: ZelkitLogger reads its level through Instance() and would
    // come back here.
    platform::Log::Error(std::string("Reading the ZelkitSettings resources failed: ") + e.what());
    return {};
  }
}

void ReadLogLevel(JsonFields& fields, LogLevel& level) {
  const nlohmann::json* v = fields.Find("logLevel");
  if (!v) return;
  // A name that does not parse, or another JSON type, falls through to the Reject below and leaves
  // the level as it was.
  if (v->is_string()) {
    if (auto parsed = ParseLogLevel(v->get<std::string>())) {
      level = *parsed;
      return;
    }
  } else if (v->is_number_integer()) {
    // Any stored number is a threshold: 3 behaves as Warning.
    level = static_cast<LogLevel>(v->get<std::int32_t>());
    return;
  }
  fields.Reject("logLevel", "\"None\", \"Error\", \"Warning\", \"Info\" or a number");
}

}  // namespace

std::shared_ptr<ZelkitSettings> ZelkitSettings::instance;

ZelkitSettings* ZelkitSettings::Instance() {
  Found found = LoadAllUnder(kResourcePath);
  // The wide search runs only when the path gives nothing; several assets under the path go
  // straight to the error.
  if (found.empty()) {
    platform::Log::Info("NOT found, search all");
    found = LoadAllUnder("");
  }
  if (found.size() == 1)
    instance = found.front();
  else
    platform::Log::Error(std::string("Found 0 or multiple ") + kAssetType +
                         "s in Resources folder. There should only be one.");
  // The pointer is owned by the static instance, and a later lookup may replace that asset, so do
  // not keep it across lookups.
  return instance.get();
}

::Orvane::AdSettings* ZelkitSettings::AdSettings() {
  ZelkitSettings* settings = Instance();
  return settings ? &settings->adSettings : nullptr;
}

std::shared_ptr<ZelkitSettings> ZelkitSettings::FromJson(const nlohmann::json& j) {
  auto settings = std::make_shared<ZelkitSettings>();
  JsonFields f(j, "ZelkitSettings");
  ReadLogLevel(f, settings->logLevel);
  f.Read("isTestMode", settings->isTestMode);
  if (const nlohmann::json* ad = f.Find("adSettings")) {
    if (ad->is_object())
      settings->adSettings = ::Orvane::AdSettings::FromJson(*ad);
    else
      f.Reject("adSettings", "an object");
  }
  f.Read("gameId", settings->gameId);
  return settings;
}

void ZelkitSettings::ResetProcessState() { instance.reset(); }

}  // namespace Orvane
