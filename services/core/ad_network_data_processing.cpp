/*
 * Funnels both overloads into one helper that makes a static call on the network's Android class.
 * Callers get no result, so a failure shows only in the log.
 */
#include "services/core/ad_network_data_processing.h"

#include <exception>

#include "platform/ad_network_settings.h"
#include "platform/android_bridge.h"
#include "platform/log.h"

namespace Orvane {
namespace {

// Class lookup and call share one try, so either may fail without reaching the caller.
void Call(const platform::AndroidArgs& args) {
  try {
    platform::AndroidClass(platform::kAdNetworkSettingsClass)
        .CallStatic("setDataProcessingOptions", args);
  } catch (const std::exception& e) {
    platform::Log::Info(std::string("SetDataProcessingOptions: ") + e.what());
  }
}

}  // namespace

void AdNetworkDataProcessing::SetDataProcessingOptions(
    const std::vector<std::string>& dataProcessingOptions) {
  Call({dataProcessingOptions});
}

void AdNetworkDataProcessing::SetDataProcessingOptions(
    const std::vector<std::string>& dataProcessingOptions, std::int32_t country,
    std::int32_t state) {
  Call({dataProcessingOptions, country, state});
}

}  // namespace Orvane
