#include "platform/ad_network_settings.h"

#include "installed_sdk.h"
#include "platform/android_bridge.h"

namespace platform {
namespace {

// Stands in while the ad network's library is not in the app.
class InertAdNetworkSettings final : public AdNetworkSettings {
 public:
  void SetDataProcessingOptions(const std::vector<std::string>&) override { throw Missing(); }
  void SetDataProcessingOptions(const std::vector<std::string>&, std::int32_t,
                                std::int32_t) override {
    throw Missing();
  }

 private:
  // Builds the exception without throwing it, which lets both overloads fail with the same text.
  static AndroidException Missing() {
    return AndroidException(std::string("java.lang.ClassNotFoundException: ") +
                            kAdNetworkSettingsClass);
  }
};

}  // namespace

AdNetworkSettings& AdNetworkSettingsClass() {
  return InstalledSdk<AdNetworkSettings>::OrStandIn<InertAdNetworkSettings>();
}

void InstallAdNetworkSettings(AdNetworkSettings* settings) {
  InstalledSdk<AdNetworkSettings>::Install(settings);
}

}  // namespace platform
