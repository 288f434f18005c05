#include "platform/attribution.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: reports go nowhere.
class InertAttribution final : public AttributionSdk {
 public:
  void Start(std::string_view, std::string_view) override {}
  void RegisterForAdNetworkAttribution() override {}
  void TrackEvent(std::string_view) override {}
  void TrackAdRevenue(const AttributionAdRevenue&) override {}
};

}  // namespace

AttributionComponent* AttributionComponent::instance = nullptr;

void AttributionComponent::Awake() {
  if (instance) return;
  instance = this;
  // The SDK outlives the scene that started it.
  if (!gameObject().transform().parent()) GameObject::DontDestroyOnLoad(gameObject());
}

void AttributionComponent::OnDestroy() {
  if (instance == this) instance = nullptr;
}

AttributionSdk& Attribution() {
  return InstalledSdk<AttributionSdk>::OrStandIn<InertAttribution>();
}

void InstallAttribution(AttributionSdk* sdk) { InstalledSdk<AttributionSdk>::Install(sdk); }

}  // namespace platform
