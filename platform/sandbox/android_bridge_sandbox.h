#pragma once
// A simulated Android runtime behind the bridge: the handful of runtime classes the app calls,
// with the default shared preferences kept in the data folder so that a relaunch sees what an
// earlier run (or the consent form) stored. Every call is recorded under "android".
//
// [X] the player class's static "currentActivity" (an activity object)
// [X] PreferenceManager.getDefaultSharedPreferences(activity) -> getInt(key, default),
//     getString(key, default), contains(key); a value of the other kind throws ClassCastException
// [X] the preferences persisted as "android_shared_prefs.json" in the data folder, read on first
//     use after a reset and written through at every change
// [X] Resources.getSystem().getConfiguration().locale.getCountry() from the profile's country
// [X] new java.lang.Integer(int) (intValue())
// [X] the ad network's settings class: static setDataProcessingOptions routed to the installed
//     platform::AdNetworkSettings
// [X] opening a URL (recorded and kept)
// [X] further static methods registered by other sandboxes (RegisterStatic)
// [X] unknown classes, methods and fields throw AndroidException (ClassNotFoundException,
//     NoSuchMethodError, NoSuchFieldError), as the runtime does
// [ ] no editing of shared preferences through the bridge: only the sandbox API writes them
// [ ] one activity for the whole run; no lifecycle
//
// Profile section "android" (every key optional):
//   "country"  string  the system locale's country code ("US")
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/android_bridge.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "android" may hold (described above).
inline constexpr ProfileMember kAndroidProfile[] = {
    {"country", ProfileType::Text},
};

/// The default shared preferences: integers and texts by key.
class SharedPreferences {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  /// The stored value, or none.
  std::optional<Value> Find(std::string_view key);
  /// Stores an integer and writes the file.
  void PutInt(std::string_view key, std::int32_t value);
  /// Stores a text and writes the file.
  void PutString(std::string_view key, std::string value);
  /// Forgets a key and writes the file.
  void Remove(std::string_view key);
  /// Forgets what was read, so the next use reads the file again (a new process).
  void Forget();
  /// The file in the data folder.
  static std::string FilePath();

 private:
  void Open();
  void Save();

  bool open_ = false;
  bool memoryOnly_ = false;  // the file could not be read: it is never written over
  std::map<std::string, Value, std::less<>> values_;
};

class AndroidBridgeSandbox final : public platform::AndroidBridge {
 public:
  using StaticMethod = std::function<platform::AndroidValue(const platform::AndroidArgs&)>;

  /// The sandbox instance that InstallAndroidBridgeSandbox installs.
  static AndroidBridgeSandbox& Instance();

  /// Forgets scripts, registrations, opened URLs and the preferences read (not the file).
  void Reset();

  /// The default shared preferences.
  SharedPreferences& sharedPreferences() { return prefs_; }
  /// Sets the system locale's country code (a script setting wins over the profile).
  void SetCountry(std::string country);
  /// Adds a static method of a class (another sandbox's runtime library).
  void RegisterStatic(std::string className, std::string method, StaticMethod body);
  /// Removes every static method registered for a class (the library leaves the app).
  void UnregisterClass(std::string_view className);
  /// Every URL opened, in order.
  const std::vector<std::string>& openedUrls() const { return urls_; }

  platform::AndroidValue CallStatic(std::string_view className, std::string_view method,
                                    const platform::AndroidArgs& args) override;
  platform::AndroidValue GetStatic(std::string_view className, std::string_view field) override;
  platform::AndroidRef New(std::string_view className, const platform::AndroidArgs& args) override;
  void OpenURL(std::string_view url) override;

  /// The country code in use.
  std::string country() const;

 private:
  SharedPreferences prefs_;
  std::optional<std::string> country_;
  std::map<std::pair<std::string, std::string>, StaticMethod, std::less<>> statics_;
  std::vector<std::string> urls_;
  platform::AndroidRef activity_;
};

/// Makes the sandbox the installed Android bridge, freshly reset.
void InstallAndroidBridgeSandbox();
/// Resets the sandbox to a fresh process (the preferences file stays).
void ResetAndroidBridgeSandbox();

}  // namespace sandbox
