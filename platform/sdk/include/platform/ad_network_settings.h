#pragma once
// One ad network's Android settings class, reached through the Android bridge: its static
// "setDataProcessingOptions" takes the options (a text array), optionally with a country and a
// state (integers). Bridges that simulate the runtime route static calls on kAdNetworkSettingsClass
// to the installed AdNetworkSettings.
// Its pieces: this interface; the stand-in in platform/sdk/src/ad_network_settings.cpp; the sandbox
// in platform/sandbox/ad_network_settings_sandbox.*; the services wrapper in
// services/core/ad_network_data_processing.*.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// The settings class's full name on the Android runtime.
inline constexpr const char* kAdNetworkSettingsClass = "com.adnetwork.sdk.AdSettings";

class AdNetworkSettings {
 public:
  virtual ~AdNetworkSettings() = default;
  /// Sets the data-processing options without a region.
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
  /// Sets the data-processing options for a country and a state.
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options,
                                        std::int32_t country, std::int32_t state) = 0;
};

/// The installed settings class; when none is installed an inert one whose calls throw
/// AndroidException (the class is not in the app).
AdNetworkSettings& AdNetworkSettingsClass();
/// Installs the settings class (null uninstalls).
void InstallAdNetworkSettings(AdNetworkSettings* settings);

}  // namespace platform
