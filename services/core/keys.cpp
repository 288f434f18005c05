/*
 * Resolves a named credential by trying three sources in a fixed order and stopping at the first
 * that has a non-empty value. Find does the search and the logging, FromFile reads one keys file,
 * and Get drops the source. Nothing is cached, so each call reads the sources again and writes a
 * log line.
 */
#include "services/core/keys.h"

#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/files.h"
#include "platform/resources.h"
#include "services/core/key_mask.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {
namespace {

std::string DataFolderFile() {
  return platform::Files::Combine(platform::Files::persistentDataPath(), Keys::KEYS_FILE_NAME);
}

std::string SandboxFile() {
  return platform::Files::Combine(
      platform::Files::Combine(platform::Resources::assetsDir(), "sandbox"), Keys::KEYS_FILE_NAME);
}

// The setting's value in a keys file; none when the file is absent, unreadable or lacks it.
std::optional<std::string> FromFile(const std::string& path, std::string_view name) {
  if (!platform::Files::Exists(path)) return std::nullopt;
  std::optional<std::string> text = platform::Files::ReadAllText(path);
  // The false argument makes malformed text give a discarded value instead of an exception. That
  // value and the null used for an unreadable file both fail the object test below, so they share
  // one error.
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    ZelkitLogger::Error("The keys file " + path + " is not a JSON object; it is skipped");
    return std::nullopt;
  }
  auto it = j.find(name);
  if (it == j.end()) return std::nullopt;
  if (!it->is_string()) {
    ZelkitLogger::Error("The keys file " + path + " holds " + std::string(name) +
                        " as something other than a text; it is skipped");
    return std::nullopt;
  }
  std::string value = it->get<std::string>();
  // An empty text counts as absent, which lets Find go on to the next source.
  if (value.empty()) return std::nullopt;
  return value;
}

}  // namespace

Keys::Found Keys::Find(std::string_view name) {
  Found found;
  const std::string key(name);
  try {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy in
    // key. A variable set to nothing falls through to the files.
    if (const char* env = std::getenv(key.c_str()); env && *env) {
      found = {env, Source::Environment};
    } else if (auto data = FromFile(DataFolderFile(), name)) {
      found = {std::move(*data), Source::DataFolder};
    } else if (auto shipped = FromFile(SandboxFile(), name)) {
      found = {std::move(*shipped), Source::SandboxFile};
    }
  } catch (const std::exception& e) {
    ZelkitLogger::Error("Reading " + key + " failed: " + e.what());
    // Back to Nowhere, so an exception also gets the not-set error below and the caller gets an
    // empty value.
    found = {};
  }
  if (found.source == Source::Nowhere) {
    ZelkitLogger::Error(key + " is not set: not in the environment, " + DataFolderFile() + " or " +
                        SandboxFile());
  } else {
    ZelkitLogger::Info(key + " from the " + SourceName(found.source) + ": " + MaskKey(found.value));
  }
  return found;
}

std::string Keys::Get(std::string_view name) { return Find(name).value; }

const char* Keys::SourceName(Source source) {
  switch (source) {
    case Source::Environment:
      return "environment";
    case Source::DataFolder:
      return "data folder";
    case Source::SandboxFile:
      return "sandbox keys file";
    case Source::Nowhere:
      return "nowhere";
  }
  return "nowhere";
}

}  // namespace Orvane
