#include "platform/social.h"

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

SocialSdk*& Installed() {
  static SocialSdk* installed = nullptr;
  return installed;
}

}  // namespace

SocialSdk& Social() {
  static InertSocial inert;
  return Installed() ? *Installed() : inert;
}

void InstallSocial(SocialSdk* sdk) { Installed() = sdk; }

}  // namespace platform
