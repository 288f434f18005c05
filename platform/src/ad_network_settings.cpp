#include "platform/ad_network_settings.h"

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
  static AndroidException Missing() {
    return AndroidException(std::string("java.lang.ClassNotFoundException: ") +
                            kAdNetworkSettingsClass);
  }
};

// Returns a reference to the pointer itself, so the same function serves for reading and for
// installing.
AdNetworkSettings*& Installed() {
  static AdNetworkSettings* installed = nullptr;
  return installed;
}

}  // namespace

AdNetworkSettings& AdNetworkSettingsClass() {
  static InertAdNetworkSettings inert;
  return Installed() ? *Installed() : inert;
}

void InstallAdNetworkSettings(AdNetworkSettings* settings) { Installed() = settings; }

}  // namespace platform
