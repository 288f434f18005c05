/*
 * Simulates the part of the Java runtime that is reached by class and member names. Calls are
 * recorded first and then resolved, against a few built-in classes and after those against the
 * static methods registered by other code; a name that does not resolve throws an exception with
 * the Java error's name in its text. Objects handed out are tables of named functions and fields.
 * The preferences object reads a store that loads its JSON file on first use and rewrites it after
 * each change, unless the file had to be left alone. Reset drops the state in memory but keeps
 * that file.
 */
#include "platform/sandbox/android_bridge_sandbox.h"

#include <utility>

#include "platform/ad_network_settings.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "android";
constexpr const char* kPrefsFile = "android_shared_prefs.json";
constexpr const char* kPreferenceManager = "android.preference.PreferenceManager";
constexpr const char* kResources = "android.content.res.Resources";
constexpr const char* kInteger = "java.lang.Integer";

using Method = std::function<platform::AndroidValue(const platform::AndroidArgs&)>;

// An object of the simulated runtime: named methods and fields.
class SimObject final : public platform::AndroidObject {
 public:
  explicit SimObject(std::string className) : className_(std::move(className)) {}
  // The alias has to be written as ::sandbox::Method because inside the class the plain name means
  // this member function. Adding a name twice keeps the later body.
  SimObject& Method(std::string name, ::sandbox::Method body) {
    methods_[std::move(name)] = std::move(body);
    return *this;
  }
  SimObject& Field(std::string name, platform::AndroidValue value) {
    fields_[std::move(name)] = std::move(value);
    return *this;
  }

  const std::string& className() const override { return className_; }
  platform::AndroidValue Call(std::string_view method, const platform::AndroidArgs& args) override;
  platform::AndroidValue Get(std::string_view field) override;

 private:
  std::string className_;
  // The transparent comparison lets Call and Get look up a string_view without building a string.
  std::map<std::string, ::sandbox::Method, std::less<>> methods_;
  std::map<std::string, platform::AndroidValue, std::less<>> fields_;
};

// Gives the form in which a value appears in the record. An object is reduced to its class name,
// and both a missing value and a null reference become null.
nlohmann::json ToJson(const platform::AndroidValue& v) {
  struct Visit {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(std::int32_t i) const { return i; }
    nlohmann::json operator()(std::int64_t i) const { return i; }
    nlohmann::json operator()(double d) const { return d; }
    nlohmann::json operator()(const std::string& s) const { return s; }
    nlohmann::json operator()(const std::vector<std::string>& a) const { return a; }
    nlohmann::json operator()(const platform::AndroidRef& r) const {
      return r ? nlohmann::json(r->className()) : nlohmann::json(nullptr);
    }
  };
  return std::visit(Visit{}, v);
}

nlohmann::json ToJson(const platform::AndroidArgs& args) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& a : args) out.push_back(ToJson(a));
  return out;
}

// Without an argument list, as for field reads, the entry has no "args" member; a call with zero
// arguments records an empty array instead. Callers record before they check anything, so calls
// that end in an exception show up too.
void RecordCall(std::string_view name, std::string_view className, std::string_view member,
                const platform::AndroidArgs* args = nullptr) {
  nlohmann::json j{{"class", className}, {"member", member}};
  if (args) j["args"] = ToJson(*args);
  SdkRecorder::Record(kSdk, "call", name, std::move(j));
}

platform::AndroidException NoClass(std::string_view className) {
  return platform::AndroidException("java.lang.ClassNotFoundException: " + std::string(className));
}
platform::AndroidException NoMethod(std::string_view className, std::string_view method) {
  return platform::AndroidException("java.lang.NoSuchMethodError: " + std::string(className) + "." +
                                    std::string(method));
}
platform::AndroidException NoField(std::string_view className, std::string_view field) {
  return platform::AndroidException("java.lang.NoSuchFieldError: " + std::string(className) + "." +
                                    std::string(field));
}

// The stored type must match exactly, with no conversion: a 64-bit integer where a 32-bit one is
// asked for throws just as a missing argument does. The result refers into the argument list and
// must not outlive it.
template <class T>
const T& Arg(const platform::AndroidArgs& args, std::size_t i, std::string_view where) {
  if (i < args.size())
    if (const T* v = std::get_if<T>(&args[i])) return *v;
  throw platform::AndroidException("java.lang.IllegalArgumentException: argument " +
                                   std::to_string(i) + " of " + std::string(where));
}

platform::AndroidValue SimObject::Call(std::string_view method, const platform::AndroidArgs& args) {
  RecordCall("call", className_, method, &args);
  auto it = methods_.find(method);
  if (it == methods_.end()) throw NoMethod(className_, method);
  return it->second(args);
}

platform::AndroidValue SimObject::Get(std::string_view field) {
  RecordCall("get", className_, field);
  auto it = fields_.find(field);
  if (it == fields_.end()) throw NoField(className_, field);
  return it->second;
}

// Makes a new object for each request, but all of them read the one store they hold by reference.
// A change is therefore visible through objects made earlier, and the store must outlive them.
platform::AndroidRef MakePreferences(SharedPreferences& prefs) {
  auto object = std::make_shared<SimObject>("android.content.SharedPreferences");
  object->Method("getInt", [&prefs](const platform::AndroidArgs& a) -> platform::AndroidValue {
    const std::string& key = Arg<std::string>(a, 0, "getInt");
    // Both arguments are checked before the lookup, so a call without a default throws even when
    // the key exists.
    const std::int32_t fallback = Arg<std::int32_t>(a, 1, "getInt");
    auto v = prefs.Find(key);
    if (!v) return fallback;
    // The default covers only an absent key. A key that holds the other type throws: with "level"
    // stored as the text "7", getInt("level", 0) throws and does not return 0 or 7.
    if (const std::int32_t* i = std::get_if<std::int32_t>(&*v)) return *i;
    throw platform::AndroidException(
        "java.lang.ClassCastException: java.lang.String cannot be cast to java.lang.Integer");
  });
  object->Method("getString", [&prefs](const platform::AndroidArgs& a) -> platform::AndroidValue {
    const std::string& key = Arg<std::string>(a, 0, "getString");
    const std::string& fallback = Arg<std::string>(a, 1, "getString");
    auto v = prefs.Find(key);
    if (!v) return fallback;
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
    throw platform::AndroidException(
        "java.lang.ClassCastException: java.lang.Integer cannot be cast to java.lang.String");
  });
  object->Method("contains", [&prefs](const platform::AndroidArgs& a) -> platform::AndroidValue {
    return prefs.Find(Arg<std::string>(a, 0, "contains")).has_value();
  });
  return object;
}

// Builds the chain getConfiguration(), locale, getCountry(). The country is copied in, so a later
// SetCountry affects only resources requested after it.
platform::AndroidRef MakeSystemResources(const std::string& country) {
  auto locale = std::make_shared<SimObject>("java.util.Locale");
  locale->Method("getCountry", [country](const platform::AndroidArgs&) -> platform::AndroidValue {
    return country;
  });
  auto configuration = std::make_shared<SimObject>("android.content.res.Configuration");
  configuration->Field("locale", platform::AndroidRef(locale));
  auto resources = std::make_shared<SimObject>(kResources);
  resources->Method("getConfiguration",
                    [configuration](const platform::AndroidArgs&) -> platform::AndroidValue {
                      return platform::AndroidRef(configuration);
                    });
  return resources;
}

// Chooses the overload by argument count: one argument sets the options alone, three add country
// and state, and a count such as two throws NoSuchMethodError. The options are checked first, so
// an empty list throws IllegalArgumentException instead.
platform::AndroidValue SetDataProcessingOptions(const platform::AndroidArgs& args) {
  const auto& options = Arg<std::vector<std::string>>(args, 0, "setDataProcessingOptions");
  if (args.size() == 1) {
    platform::AdNetworkSettingsClass().SetDataProcessingOptions(options);
  } else if (args.size() == 3) {
    platform::AdNetworkSettingsClass().SetDataProcessingOptions(
        options, Arg<std::int32_t>(args, 1, "setDataProcessingOptions"),
        Arg<std::int32_t>(args, 2, "setDataProcessingOptions"));
  } else {
    throw NoMethod(platform::kAdNetworkSettingsClass, "setDataProcessingOptions");
  }
  return std::monostate{};
}

}  // namespace

std::string SharedPreferences::FilePath() {
  return platform::Files::Combine(platform::Files::persistentDataPath(), kPrefsFile);
}

// Loads the file once. The flag is set before reading, so a failed load is not tried again on each
// access, only after Forget.
void SharedPreferences::Open() {
  if (open_) return;
  open_ = true;
  memoryOnly_ = false;
  values_.clear();
  const std::string path = FilePath();
  const platform::FileText read =
      platform::Files::ReadRegularFile(path, platform::Files::kRecordLimit);
  using Status = platform::FileText::Status;
  // No file is the normal first run: the store starts empty and the first change creates the file.
  if (read.status == Status::kMissing) return;
  // A file that is not regular or is too large counts as readable here because its state is known:
  // it can never serve as a record, so it takes the path that moves it aside.
  const bool readable =
      read || read.status == Status::kNotRegular || read.status == Status::kTooLarge;
  if (!readable) {
    // Not read at all (no permission, too many open files): the file may be fine, so it is
    // neither written over nor set aside.
    memoryOnly_ = true;
    platform::Log::Error("The shared preferences file " + path + " cannot be read (" + read.reason +
                         "); keeping them in memory only");
    return;
  }
  // Parsing is told not to throw; bad text gives a discarded value, which is not an object. An
  // unread file gives null, which is not one either, so the check below catches both.
  nlohmann::json j = read ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    // Never overwrite what cannot be used: move it aside, under a name of its own, and start
    // empty.
    const std::string why = read ? "it is not a JSON object" : read.reason;
    if (const std::optional<std::string> aside = platform::Files::MoveAside(path)) {
      platform::Log::Error("The shared preferences file " + path + " is unusable (" + why +
                           "); it was moved to " + *aside);
      // Writing stays enabled here, since the old file is out of the way and the next change can
      // create a new one.
      return;
    }
    memoryOnly_ = true;
    platform::Log::Error("The shared preferences file " + path + " is unusable (" + why +
                         ") and cannot be moved aside; keeping them in memory only");
    return;
  }
  for (const auto& [key, value] : j.items()) {
    // Values that are neither integers nor strings are skipped, so the next Save writes the file
    // without them.
    if (value.is_number_integer())
      values_[key] = value.get<std::int32_t>();
    else if (value.is_string())
      values_[key] = value.get<std::string>();
  }
}

// Writes the whole store, not just the changed key, so Open must have merged in the file's content
// first. A failed write is only logged; the new value stays in memory.
void SharedPreferences::Save() {
  if (memoryOnly_) return;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    const std::string& name = key;  // clang 14 cannot capture a structured binding
    // Each value keeps its JSON type, so the number 7 and the text "7" come back from Open as
    // different types and the type check in getInt and getString still holds after a restart.
    std::visit([&](const auto& v) { j[name] = v; }, value);
  }
  const std::string path = FilePath();
  if (!platform::Files::WriteAllTextAtomic(path, j.dump(2)))
    platform::Log::Error("The shared preferences file " + path + " cannot be written");
}

std::optional<SharedPreferences::Value> SharedPreferences::Find(std::string_view key) {
  Open();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SharedPreferences::PutInt(std::string_view key, std::int32_t value) {
  // Loading must come before the change. Otherwise Save would replace the file with this one key,
  // and a later Open would clear the value from memory.
  Open();
  values_[std::string(key)] = value;
  Save();
}

void SharedPreferences::PutString(std::string_view key, std::string value) {
  Open();
  values_[std::string(key)] = std::move(value);
  Save();
}

void SharedPreferences::Remove(std::string_view key) {
  Open();
  // Removing an absent key leaves the file untouched.
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    Save();
  }
}

// Only memory is cleared. The next access reads the file again, as a newly started process would,
// and a store that was in memory only gets another try at its file.
void SharedPreferences::Forget() {
  open_ = false;
  memoryOnly_ = false;
  values_.clear();
}

AndroidBridgeSandbox& AndroidBridgeSandbox::Instance() {
  static AndroidBridgeSandbox sandbox;
  return sandbox;
}

// Registered static methods are dropped as well, so whoever registered them has to do so again
// after a reset.
void AndroidBridgeSandbox::Reset() {
  prefs_.Forget();
  country_.reset();
  statics_.clear();
  urls_.clear();
  activity_ = std::make_shared<SimObject>("android.app.Activity");
}

void AndroidBridgeSandbox::SetCountry(std::string country) { country_ = std::move(country); }

std::string AndroidBridgeSandbox::country() const {
  // A script's country wins over the profile's, and "US" applies when neither names one.
  return country_ ? *country_ : SandboxProfile::Value<std::string>(kSdk, "country", "US");
}

// Registering the same class and method again replaces the earlier body.
void AndroidBridgeSandbox::RegisterStatic(std::string className, std::string method,
                                          StaticMethod body) {
  statics_[{std::move(className), std::move(method)}] = std::move(body);
}

// Removes every method of the class, after which CallStatic reports the class itself as not found,
// as if its library were left out of the app.
void AndroidBridgeSandbox::UnregisterClass(std::string_view className) {
  std::erase_if(statics_, [&](const auto& entry) { return entry.first.first == className; });
}

// Built-in classes are tested first and each of those branches returns or throws, so a method
// registered under one of their names is never reached.
platform::AndroidValue AndroidBridgeSandbox::CallStatic(std::string_view className,
                                                        std::string_view method,
                                                        const platform::AndroidArgs& args) {
  RecordCall("callStatic", className, method, &args);
  if (className == kPreferenceManager) {
    if (method != "getDefaultSharedPreferences") throw NoMethod(className, method);
    // The first argument has to be an object, the context in the Java signature. Without one the
    // call fails as an unknown method, because no overload takes such arguments.
    if (!platform::AsObject(args.empty() ? platform::AndroidValue() : args[0]))
      throw NoMethod(className, method);
    return MakePreferences(prefs_);
  }
  if (className == kResources) {
    if (method != "getSystem") throw NoMethod(className, method);
    return MakeSystemResources(country());
  }
  if (className == platform::kAdNetworkSettingsClass) {
    if (method != "setDataProcessingOptions") throw NoMethod(className, method);
    return SetDataProcessingOptions(args);
  }
  for (const auto& [key, body] : statics_) {
    if (key.first != className) continue;
    if (key.second == method) return body(args);
  }
  // Tells two failures apart: a class with at least one registered method exists and merely lacks
  // this one, while a class with none counts as absent. With only "a.B.run" registered, "a.B.stop"
  // throws NoSuchMethodError and "a.C.run" throws ClassNotFoundException.
  for (const auto& entry : statics_)
    if (entry.first.first == className) throw NoMethod(className, method);
  throw NoClass(className);
}

platform::AndroidValue AndroidBridgeSandbox::GetStatic(std::string_view className,
                                                       std::string_view field) {
  RecordCall("getStatic", className, field);
  if (className != platform::kPlayerClass) throw NoClass(className);
  if (field != "currentActivity") throw NoField(className, field);
  // Covers a read before the first Reset. Callers get the same activity object until the next
  // reset; it has no methods or fields, so it serves only to be passed on, for example as the
  // context above.
  if (!activity_) activity_ = std::make_shared<SimObject>("android.app.Activity");
  return activity_;
}

// Only java.lang.Integer can be created, from exactly a 32-bit integer. The value is captured by
// the object's intValue method.
platform::AndroidRef AndroidBridgeSandbox::New(std::string_view className,
                                               const platform::AndroidArgs& args) {
  RecordCall("new", className, "<init>", &args);
  if (className != kInteger) throw NoClass(className);
  const std::int32_t value = Arg<std::int32_t>(args, 0, "java.lang.Integer(int)");
  auto object = std::make_shared<SimObject>(kInteger);
  object->Method("intValue",
                 [value](const platform::AndroidArgs&) -> platform::AndroidValue { return value; });
  return object;
}

// Nothing is opened; the address is recorded and kept in call order until the next reset.
void AndroidBridgeSandbox::OpenURL(std::string_view url) {
  SdkRecorder::Record(kSdk, "call", "openURL", {{"url", url}});
  urls_.emplace_back(url);
}

// Resetting before installing means the first caller through the bridge finds no state of an
// earlier run in memory.
void InstallAndroidBridgeSandbox() {
  AndroidBridgeSandbox::Instance().Reset();
  platform::InstallAndroidBridge(&AndroidBridgeSandbox::Instance());
}

void ResetAndroidBridgeSandbox() { AndroidBridgeSandbox::Instance().Reset(); }

}  // namespace sandbox
