#include "platform/in_game_ads.h"

#include "installed_sdk.h"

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

}  // namespace

InGameAds& InGameAdsSdk() { return InstalledSdk<InGameAds>::OrStandIn<InertInGameAds>(); }

void InstallInGameAds(InGameAds* sdk) { InstalledSdk<InGameAds>::Install(sdk); }

}  // namespace platform
