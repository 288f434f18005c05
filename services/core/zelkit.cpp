/*
 * Chains the start-up through two callbacks: the consent answer pushes the privacy flags and then
 * starts the SDKs, and the mediation SDK's ready event finishes the work. The privacy step has to
 * stay first, so that the flags are in place before mediation initializes. The attribution,
 * mediation and ad steps each catch their own exceptions, so one that fails is logged and the next
 * still runs. isInitialized, shared by these steps, turns true only in the ready handler.
 */
#include "services/core/zelkit.h"

#include <array>
#include <exception>

#include "platform/attribution.h"
#include "platform/log.h"
#include "platform/object.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/attribution_ad_data_sender.h"
#include "services/core/ad_network_data_processing.h"
#include "services/core/keys.h"
#include "services/core/privacy.h"
#include "services/core/social_sdk_initializer.h"
#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

using RevenueHandler = platform::Delegate<std::string, platform::AdInfo>;
using ReadyHandler = platform::Delegate<platform::SdkConfiguration>;

// This helper and the next build an equal delegate on every call, which is what lets Remove find
// the handler an earlier Add subscribed.
ReadyHandler ReadyDelegate() { return ReadyHandler::Bind<&Zelkit::OnMediationSdkInitialized>(); }
RevenueHandler SendAdDataDelegate() {
  return RevenueHandler::Bind<&AttributionAdDataSender::SendAdData>();
}

// The revenue-paid events in the order the reporters are subscribed to them.
std::array<platform::AtomicEvent<std::string, platform::AdInfo>*, 3> RevenueEvents() {
  platform::AdMediation& m = platform::Mediation();
  return {&m.OnInterstitialAdRevenuePaidEvent, &m.OnRewardedAdRevenuePaidEvent,
          &m.OnBannerAdRevenuePaidEvent};
}

}  // namespace

platform::Event<> Zelkit::onZelkitInitialized;
bool Zelkit::isInitialized = false;

std::string Zelkit::BannerText() {
  static const ZelkitSettings defaults;
  // With no settings asset found, a default-constructed ZelkitSettings supplies the values, so
  // test mode then reads False.
  const ZelkitSettings* settings = ZelkitSettings::Instance();
  if (!settings) settings = &defaults;
  return std::string("\n================== Zelkit ") + Version +
         " ==================\n    Log Level: " + LogLevelName(settings->logLevel) +
         "\n    Test Mode: " + (settings->isTestMode ? "True" : "False") +
         "\n========================================================";
}

void Zelkit::AfterSceneLoad() {
  // Cleared so that the guard in Initialize lets a relaunch in the same process through.
  isInitialized = false;
  platform::Log::Info(BannerText());
  Privacy::RequestTrackingAuthorization(
      [](AttAuthorizationStatus status) { Zelkit::Initialize(status); });
}

void Zelkit::Initialize(AttAuthorizationStatus consentStatus) {
  // The flag is set only once mediation is ready, so a second consent answer before that passes
  // this guard and repeats the steps. StartAttribution and StartMediation therefore replace what
  // an earlier run left.
  if (isInitialized) return;
  ZelkitLogger::Info("Consent status: " + AttAuthorizationStatusName(consentStatus));
  PrepareSettings(consentStatus);
  ZelkitLogger::Info("Initializing the social SDK");
  SocialSdkInitializer::Initialize();
  ZelkitLogger::Info("Initializing the attribution SDK");
  StartAttribution();
  ZelkitLogger::Info("Initializing the mediation SDK");
  StartMediation();
}

void Zelkit::StartAttribution() {
  try {
    // The old component's object is destroyed and the static pointer cleared before a new one is
    // made, so a repeated start does not leave two.
    if (platform::AttributionComponent* old = platform::AttributionComponent::instance) {
      platform::GameObject::Destroy(old->gameObject());
      platform::AttributionComponent::instance = nullptr;
    }
    platform::GameObject::Create("Attribution").AddComponent<platform::AttributionComponent>();
    // The component already exists at this point, so a missing key stops the SDK from starting but
    // leaves the component in the scene.
    const std::string apiKey = Keys::Get(Keys::ZELKIT_ATTRIBUTION_API_KEY);
    const std::string secretKey = Keys::Get(Keys::ZELKIT_ATTRIBUTION_SECRET_KEY);
    if (apiKey.empty() || secretKey.empty()) {
      ZelkitLogger::Error("The attribution SDK is not started: its API key or secret is missing");
      return;
    }
    platform::Attribution().Start(apiKey, secretKey);
    platform::Attribution().RegisterForAdNetworkAttribution();
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Starting the attribution SDK failed: ") + e.what());
  }
}

void Zelkit::StartMediation() {
  try {
    platform::AdMediation& mediation = platform::Mediation();
    // Removing before adding keeps a single subscription when this runs twice. Subscribing before
    // InitializeSdk means that the ready event cannot be raised with no handler in place.
    mediation.OnSdkInitializedEvent.Remove(ReadyDelegate());
    mediation.OnSdkInitializedEvent.Add(ReadyDelegate());
    const std::string key = Keys::Get(Keys::ZELKIT_MEDIATION_KEY);
    if (key.empty()) {
      ZelkitLogger::Error("The mediation SDK is not started: its SDK key is missing");
      return;
    }
    mediation.SetSdkKey(key);
    mediation.InitializeSdk();
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Starting the mediation SDK failed: ") + e.what());
  }
}

void Zelkit::PrepareSettings(AttAuthorizationStatus consentStatus) {
  // Any status other than Authorized counts as no consent. The mediation flags, the ad network
  // options and the privacy string below all derive from this one value.
  Privacy::HAS_ATT_CONSENT = consentStatus == AttAuthorizationStatus::Authorized;
  const bool consent = Privacy::HAS_ATT_CONSENT;
  try {
    platform::AdMediation& mediation = platform::Mediation();
    mediation.SetHasUserConsent(consent);
    mediation.SetDoNotSell(!consent);
    mediation.SetIsAgeRestrictedUser(false);
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Passing the consent flags to the mediation SDK failed: ") +
                        e.what());
  }
  if (consent)
    AdNetworkDataProcessing::SetDataProcessingOptions({});
  else
    AdNetworkDataProcessing::SetDataProcessingOptions({"LDU"}, 0, 0);
  // Gives "1YNN" with consent and "1YYN" without; the third character follows the same choice as
  // SetDoNotSell.
  Privacy::CCPA_STRING = std::string("1Y") + (consent ? "N" : "Y") + "N";
  // Read before the logger filters, so the reads happen whatever the level.
  const std::int32_t gdprApplicable = Privacy::IS_GDPR_APPLICABLE();
  const std::string gdprString = Privacy::GDPR_STRING();
  ZelkitLogger::Info("Is GDPR applicable?: " + std::to_string(gdprApplicable));
  ZelkitLogger::Info("GDPR string: " + gdprString);
  ZelkitLogger::Info("Privacy string: " + Privacy::CCPA_STRING);
}

void Zelkit::OnMediationSdkInitialized(const platform::SdkConfiguration& sdkConfiguration) {
  (void)sdkConfiguration;
  try {
    // The same remove-then-add as in StartMediation: if ready is reported twice, each ad's revenue
    // is still sent once.
    for (auto* event : RevenueEvents()) event->Remove(SendAdDataDelegate());
    for (auto* event : RevenueEvents()) event->Add(SendAdDataDelegate());
    AdsManager::PrepareManager();
    const AdSettings* adSettings = ZelkitSettings::AdSettings();
    // Without a settings asset, or with initializeOnLoad off, the manager is only prepared and
    // waits for someone to call AdsManager::Initialize.
    if (adSettings && adSettings->initializeOnLoad) AdsManager::Initialize(AdType::All);
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Preparing the ads failed: ") + e.what());
  }
  // Reached even when preparing the ads threw, since the catch above falls through. The flag is
  // set before the handlers run, so they see it as true, and clearing last also drops a handler
  // added during the raise.
  platform::Event<> taken = onZelkitInitialized;
  isInitialized = true;
  taken.Raise();
  onZelkitInitialized.Clear();
}

void Zelkit::ResetProcessState() {
  isInitialized = false;
  onZelkitInitialized.Clear();
  platform::Mediation().OnSdkInitializedEvent.Remove(ReadyDelegate());
  // Repeats until Remove reports nothing left to take off, so duplicates go too.
  for (auto* event : RevenueEvents())
    while (event->Remove(SendAdDataDelegate())) {
    }
}

}  // namespace Orvane
