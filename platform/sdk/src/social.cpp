#include "platform/social.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: the start ends at once without starting anything.
class InertSocial final : public SocialSdk {
 public:
  bool IsInitialized() const override { return false; }
  void Init(std::function<void()> onInitialized) override {
    if (onInitialized) onInitialized();
  }
  void ActivateApp() override {}
};

}  // namespace

SocialSdk& Social() { return InstalledSdk<SocialSdk>::OrStandIn<InertSocial>(); }

void InstallSocial(SocialSdk* sdk) { InstalledSdk<SocialSdk>::Install(sdk); }

}  // namespace platform
