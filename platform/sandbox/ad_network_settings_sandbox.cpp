/*
 * Stands in for the ad network's settings class and remembers what it was last told. Both public
 * setters pass through Set, which records the call first, then checks that the library counts as
 * present, and only then keeps the options. A refused call therefore still shows in the recorder
 * but leaves the kept options as they were.
 */
#include "platform/sandbox/ad_network_settings_sandbox.h"

#include <utility>

#include "platform/android_bridge.h"
#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "adnetwork";

}  // namespace

AdNetworkSettingsSandbox& AdNetworkSettingsSandbox::Instance() {
  static AdNetworkSettingsSandbox sandbox;
  return sandbox;
}

void AdNetworkSettingsSandbox::Reset() {
  present_.reset();
  last_.reset();
}

void AdNetworkSettingsSandbox::SetPresent(bool present) { present_ = present; }

void AdNetworkSettingsSandbox::SetDataProcessingOptions(const std::vector<std::string>& options) {
  Set({options, std::nullopt, std::nullopt});
}

void AdNetworkSettingsSandbox::SetDataProcessingOptions(const std::vector<std::string>& options,
                                                        std::int32_t country, std::int32_t state) {
  Set({options, country, state});
}

void AdNetworkSettingsSandbox::Set(Options options) {
  nlohmann::json args{{"options", options.options}};
  // An absent country or state is left out of the record instead of written as 0, so a call that
  // passes 0, 0 can be told from the short form.
  if (options.country) args["country"] = *options.country;
  if (options.state) args["state"] = *options.state;
  SdkRecorder::Record(kSdk, "call", "setDataProcessingOptions", args);
  // The script setting wins over the profile, and with neither the library is present.
  if (!present_.value_or(SandboxProfile::Value<bool>(kSdk, "present", true)))
    throw platform::AndroidException(std::string("java.lang.ClassNotFoundException: ") +
                                     platform::kAdNetworkSettingsClass);
  last_ = std::move(options);
}

void InstallAdNetworkSettingsSandbox() {
  AdNetworkSettingsSandbox::Instance().Reset();
  platform::InstallAdNetworkSettings(&AdNetworkSettingsSandbox::Instance());
}

void ResetAdNetworkSettingsSandbox() { AdNetworkSettingsSandbox::Instance().Reset(); }

}  // namespace sandbox
