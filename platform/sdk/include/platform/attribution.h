#pragma once
// The attribution SDK kind: the SDK lives on an engine object carrying its component (one live
// instance, kept across scene loads); it starts with an API key and secret, registers for
// ad-network attribution, and takes named events and ad-revenue reports.
// Its pieces: this interface; the stand-in in platform/sdk/src/attribution.cpp; the sandbox in
// platform/sandbox/attribution_sandbox.*; the services wrapper in
// services/analytics/attribution_ad_data_sender.*, event_tracker.*.
#include <string>
#include <string_view>

#include "platform/object.h"

namespace platform {

/// The attribution SDK's engine component. The first one woken becomes `instance`; destroying it
/// clears `instance`.
class AttributionComponent : public Component {
 public:
  CATBOX_COMPONENT(AttributionComponent)
  static AttributionComponent* instance;  ///< the live instance, or null

  void Awake() override;
  void OnDestroy() override;
};

/// One ad-revenue report.
struct AttributionAdRevenue {
  std::string source;    ///< the ad platform's name
  std::string currency;  ///< e.g. "USD"
  double revenue = 0.0;
  std::string adRevenueUnit;       ///< the ad unit identifier
  std::string adRevenueNetwork;    ///< the network that served the ad
  std::string adRevenuePlacement;  ///< the placement name
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  /// Starts the SDK with the account's API key and secret.
  virtual void Start(std::string_view apiKey, std::string_view secretKey) = 0;
  /// Registers the app for the ad networks' attribution.
  virtual void RegisterForAdNetworkAttribution() = 0;
  /// Sends a named event without parameters.
  virtual void TrackEvent(std::string_view eventName) = 0;
  /// Sends an ad-revenue report.
  virtual void TrackAdRevenue(const AttributionAdRevenue& report) = 0;
};

/// The installed attribution SDK; when none is installed an inert one that drops everything.
AttributionSdk& Attribution();
/// Installs the attribution SDK (null uninstalls).
void InstallAttribution(AttributionSdk* sdk);

}  // namespace platform
