#pragma once
// The services layer's self-start. After the first scene has loaded it writes the start-up
// banner and runs the consent step; the consent callback pushes the privacy flags and starts the
// social, attribution and ad-mediation SDKs; once the mediation SDK is ready the revenue
// reporters are subscribed and the ads manager is prepared (and, with initializeOnLoad, started).
// A consent step that fails never calls back, so nothing starts in that run.
#include <string>

#include "platform/ad_mediation.h"
#include "platform/event.h"
#include "services/core/att_authorization_status.h"

namespace Orvane {

class Zelkit {
 public:
  static constexpr const char* Version = "3.0.27";

  /// Raised once when start-up has finished, then emptied: a handler added later never runs.
  static platform::Event<> onZelkitInitialized;
  /// True once the mediation SDK reported ready and the ads manager was prepared.
  static bool isInitialized;

  /// The after-first-scene start-up hook: banner, then the consent step.
  static void AfterSceneLoad();
  /// The consent callback: privacy flags, then the social, attribution and mediation SDKs.
  static void Initialize(AttAuthorizationStatus consentStatus);
  /// Pushes the consent flags to the mediation SDK and the ad network, sets the privacy string.
  static void PrepareSettings(AttAuthorizationStatus consentStatus);
  /// The mediation SDK's initialized handler: revenue reporters, ads manager, finished.
  static void OnMediationSdkInitialized(const platform::SdkConfiguration& sdkConfiguration);

  /// The start-up banner with the version, the log level's name and the test-mode flag.
  static std::string BannerText();
  /// Back to a fresh process: not initialised, no callback, no handlers on the mediation SDK.
  static void ResetProcessState();

 private:
  static void StartAttribution();
  static void StartMediation();
};

}  // namespace Orvane
