/*
 * Connects callers to the installed analytics SDK and names its dependency states for logs. With
 * nothing installed, the dependency check reports a failure, the default instance is null and
 * events are dropped.
 */
#include "platform/analytics.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: analytics is simply not available.
class InertAnalytics final : public AnalyticsSdk {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override {
    // The continuation runs inside this call, before it returns, so callers must have their state
    // ready beforehand. An empty function is skipped because calling it would throw.
    if (continuation) continuation(DependencyStatus::UnknownError);
  }
  const AnalyticsApp* DefaultInstance() override { return nullptr; }
  void LogEvent(std::string_view) override {}
  void LogEvent(std::string_view, std::span<const AnalyticsParameter>) override {}
  std::string_view EventAppOpen() const override { return "app_open"; }
};

}  // namespace

std::string DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::MissingDependency:
      return "MissingDependency";
    case DependencyStatus::DisabledDependency:
      return "DisabledDependency";
    case DependencyStatus::UpdateRequired:
      return "UpdateRequired";
    case DependencyStatus::Updating:
      return "Updating";
    case DependencyStatus::PermissionDenied:
      return "PermissionDenied";
    case DependencyStatus::InvalidDependency:
      return "InvalidDependency";
    case DependencyStatus::UnknownError:
      return "UnknownError";
  }
  // Reached only by a value that matches no enumerator; it is shown as its decimal number so that
  // a log still tells which one arrived.
  return std::to_string(static_cast<std::int32_t>(status));
}

AnalyticsSdk& Analytics() { return InstalledSdk<AnalyticsSdk>::OrStandIn<InertAnalytics>(); }

void InstallAnalytics(AnalyticsSdk* sdk) { InstalledSdk<AnalyticsSdk>::Install(sdk); }

}  // namespace platform
