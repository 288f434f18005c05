#pragma once
// The analytics SDK kind: an asynchronous dependency check whose continuation runs on a worker
// thread, the default application handle, events with no parameters or with text and 64-bit
// float parameters, and the predefined app-open event name. Events may be logged from any thread.
// Its pieces: this interface; the stand-in in platform/sdk/src/analytics.cpp; the sandbox in
// platform/sandbox/analytics_sandbox.*; the services wrapper in services/analytics/event_tracker.*.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// The outcome of the dependency check; every value but Available names what is wrong.
enum class DependencyStatus : std::int32_t {
  Available = 0,
  MissingDependency = 1,
  DisabledDependency = 2,
  UpdateRequired = 3,
  Updating = 4,
  PermissionDenied = 5,
  InvalidDependency = 6,
  UnknownError = 7,
};

/// The enumerator name of a status ("MissingDependency"), or its number for a value that names
/// none.
std::string DependencyStatusName(DependencyStatus status);

/// The SDK's application handle.
struct AnalyticsApp {
  std::string name;
};

/// One event parameter: a name with a text or a 64-bit float value.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  /// Checks (and where it can, fixes) the SDK's dependencies; `continuation` runs once with the
  /// result on a worker thread, never inside this call.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
  /// The default application handle, or null while the dependencies are not available.
  virtual const AnalyticsApp* DefaultInstance() = 0;
  /// Logs an event without parameters.
  virtual void LogEvent(std::string_view name) = 0;
  /// Logs an event with parameters, in the order given.
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  /// The SDK's predefined app-open event name.
  virtual std::string_view EventAppOpen() const = 0;
};

/// The installed analytics SDK; when none is installed an inert one whose dependency check answers
/// UnknownError (analytics not available) at once on the calling thread and which drops every
/// event.
AnalyticsSdk& Analytics();
/// Installs the analytics SDK (null uninstalls).
void InstallAnalytics(AnalyticsSdk* sdk);

}  // namespace platform
