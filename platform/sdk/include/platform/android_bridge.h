#pragma once
// The bridge to the Android runtime: handles to runtime classes by their full names, object
// construction, static and instance calls, static and instance field reads, all with boxed
// values; and opening a URL with the system. A call that the runtime refuses (no such class,
// method or field, a wrong argument, an exception inside the call) throws AndroidException. The
// default shared preferences and the system locale's country are reached through ordinary calls:
//   PreferenceManager.getDefaultSharedPreferences(activity).getInt / getString
//   Resources.getSystem().getConfiguration().locale.getCountry()
// with the current activity in the static field "currentActivity" of kPlayerClass.
// Its pieces: this interface; the stand-in in platform/sdk/src/android_bridge.cpp; the sandbox in
// platform/sandbox/android_bridge_sandbox.*; the services wrapper in services/core/gdpr.*,
// privacy.* and the callers of Android classes.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// The engine's Android player class, holding the current activity.
inline constexpr const char* kPlayerClass = "org.catbox.platform.PlayerActivity";

class AndroidObject;

/// A reference to an object of the Android runtime; released when the last copy goes.
using AndroidRef = std::shared_ptr<AndroidObject>;

/// A boxed value passed to or returned from the Android runtime (monostate is null or void).
using AndroidValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double,
                                  std::string, std::vector<std::string>, AndroidRef>;

/// The arguments of a call, in order.
using AndroidArgs = std::vector<AndroidValue>;

/// An exception raised by the Android runtime, carrying its message.
class AndroidException : public std::runtime_error {
 public:
  explicit AndroidException(const std::string& what) : std::runtime_error(what) {}
};

/// An object of the Android runtime.
class AndroidObject {
 public:
  virtual ~AndroidObject() = default;
  /// The full name of the object's class.
  virtual const std::string& className() const = 0;
  /// Calls an instance method.
  virtual AndroidValue Call(std::string_view method, const AndroidArgs& args) = 0;
  /// Reads an instance field.
  virtual AndroidValue Get(std::string_view field) = 0;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  /// Calls a static method of a class.
  virtual AndroidValue CallStatic(std::string_view className, std::string_view method,
                                  const AndroidArgs& args) = 0;
  /// Reads a static field of a class.
  virtual AndroidValue GetStatic(std::string_view className, std::string_view field) = 0;
  /// Constructs an object of a class from constructor arguments.
  virtual AndroidRef New(std::string_view className, const AndroidArgs& args) = 0;
  /// Opens a URL with the system (a store page, a web page).
  virtual void OpenURL(std::string_view url) = 0;
};

/// The installed bridge; when none is installed (not running on the Android runtime) an inert one
/// whose every call throws AndroidException and which opens no URL.
AndroidBridge& Android();
/// Installs the bridge (null uninstalls).
void InstallAndroidBridge(AndroidBridge* bridge);

/// A handle to a class of the Android runtime by its full name.
class AndroidClass {
 public:
  explicit AndroidClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }  ///< the class's full name
  /// Calls a static method of the class.
  AndroidValue CallStatic(std::string_view method, const AndroidArgs& args = {}) const {
    return Android().CallStatic(name_, method, args);
  }
  /// Reads a static field of the class.
  AndroidValue GetStatic(std::string_view field) const { return Android().GetStatic(name_, field); }

 private:
  std::string name_;
};

/// The object a value holds; AndroidException when it holds null or no object.
AndroidRef AsObject(const AndroidValue& value);

}  // namespace platform
