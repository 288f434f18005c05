/*
 * Keeps integer preferences in one process-wide map and writes the whole map to a JSON file when a
 * setter or a delete changes it. Open fills the map and sets the path Save writes to; with no path
 * the same calls work in memory only. Open treats a missing file, one that could not be read and
 * one with unusable content differently, so that a later Save cannot destroy data.
 */
#include "platform/prefs.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace platform {

namespace {

struct Store {
  std::map<std::string, int, std::less<>> values;
  std::string path;  // empty while no store is open: values then live in memory only
};

Store& store() {
  static Store s;
  return s;
}

// Reads a store file; false when it is not a JSON object of integers.
bool Parse(const std::string& text, std::map<std::string, int, std::less<>>& out) {
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  for (const auto& [key, value] : j.items()) {
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    // Checked while still 64 bits wide: 2147483648 refuses the file instead of being cut down to a
    // negative int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out[key] = static_cast<int>(v);
  }
  return true;
}

void Save() {
  const Store& s = store();
  if (s.path.empty()) return;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : s.values) j[key] = value;
  // The replace handler writes invalid UTF-8 in a key as a replacement character, where the
  // default handler would throw.
  if (!Files::WriteAllTextAtomic(
          s.path, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
    Log::Error("Cannot write the stored preferences to " + s.path);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
  const auto& values = store().values;
  const auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  auto& values = store().values;
  const auto it = values.find(key);
  // Setting the value already held costs no file write.
  if (it != values.end() && it->second == value) return;
  if (it != values.end())
    it->second = value;
  else
    values.emplace(std::string(key), value);
  Save();
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return store().values.find(key) != store().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& values = store().values;
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  Save();
}

void PlayerPrefs::DeleteAll() {
  store().values.clear();
  Save();
}

const std::map<std::string, int, std::less<>>& PlayerPrefs::All() { return store().values; }

void PlayerPrefs::Open(const std::string& dataDir) {
  Close();
  Store& s = store();
  s.path = Files::Combine(dataDir, "prefs.json");
  const FileText read = Files::ReadRegularFile(s.path, Files::kRecordLimit);
  // A first run is no error: the path stays set, so the first change creates the file.
  if (read.status == FileText::Status::kMissing) return;
  // Parse may fail after filling in some entries, so it works on a local map and the store takes
  // all or nothing.
  std::map<std::string, int, std::less<>> values;
  if (read && Parse(read.text, values)) {
    s.values = std::move(values);
    return;
  }
  // If the read succeeded, getting here means Parse refused the text.
  const bool bad = read || read.status == FileText::Status::kNotRegular ||
                   read.status == FileText::Status::kTooLarge;
  if (!bad) {
    // Not read at all (no permission, too many open files): the file may be fine, so it is
    // neither written over nor set aside.
    Log::Error("Stored preferences " + s.path + " cannot be read (" + read.reason +
               "); keeping preferences in memory only");
    // With the path empty, Save returns at once and leaves the file alone.
    s.path.clear();
    return;
  }
  // Writing through would overwrite what could not be used: keep it aside for inspection.
  const std::string head = "Stored preferences " + s.path + " are unreadable (" +
                           (read ? std::string("not a JSON object of integers") : read.reason) +
                           ")";
  // After a move the path is still set, so the next change starts a new file there.
  if (const std::optional<std::string> aside = Files::MoveAside(s.path)) {
    Log::Error(head + "; moved to " + *aside + ", starting empty");
    return;
  }
  Log::Error(head + " and cannot be moved aside; keeping preferences in memory only");
  s.path.clear();
}

// Writes nothing, as each change went through Save when it was made.
void PlayerPrefs::Close() {
  Store& s = store();
  s.values.clear();
  s.path.clear();
}

}  // namespace platform
