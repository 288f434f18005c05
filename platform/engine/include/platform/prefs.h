#pragma once
// Stored preferences: integers by string key, absent keys reading 0. They are kept in
// "prefs.json" in the data folder and written through at every change, so a killed process keeps
// what was set.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0);    ///< the value, or `fallback`
  static void SetInt(std::string_view key, int value);          ///< stores a value
  static bool HasKey(std::string_view key);                     ///< true when a value is stored
  static void DeleteKey(std::string_view key);                  ///< forgets one value
  static void DeleteAll();                                      ///< forgets every value
  static const std::map<std::string, int, std::less<>>& All();  ///< every stored value by key
  /// Reads the store of `dataDir` (a missing or unreadable file is an empty store, reported once).
  static void Open(const std::string& dataDir);
  static void Close();  ///< forgets the open store
};

}  // namespace platform
