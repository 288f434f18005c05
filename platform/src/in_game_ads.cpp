#include "platform/in_game_ads.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: nothing starts and no camera is kept.
class InertInGameAds final : public InGameAds {
 public:
  void Initialize(std::string_view, InGameAdMode, bool, const InGameAdUserData&,
                  const InGameAdFeatures*) override {}
  bool IsInitialized() const override { return false; }
  void SetMainCamera(Camera*) override {}
  void Terminate() override {}
};

InGameAds*& Installed() {
  static InGameAds* installed = nullptr;
  return installed;
}

}  // namespace

InGameAds& InGameAdsSdk() {
  static InertInGameAds inert;
  return Installed() ? *Installed() : inert;
}

void InstallInGameAds(InGameAds* sdk) { Installed() = sdk; }

}  // namespace platform
