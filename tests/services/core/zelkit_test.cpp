// The services start-up on the sandbox SDKs: banner, consent, privacy flags, social, attribution
// and mediation starts, then the revenue reporters and the ads manager.
#include "services/core/zelkit.h"

#include <gtest/gtest.h>

#include "platform/attribution.h"
#include "platform/object.h"
#include "platform/sandbox/ad_network_settings_sandbox.h"
#include "platform/sandbox/attribution_sandbox.h"
#include "platform/sandbox/consent_form_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/social_sandbox.h"
#include "services/ads/ads_manager.h"
#include "services/core/privacy.h"
#include "services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::AttAuthorizationStatus;
using Orvane::Zelkit;
using Step = sandbox::ConsentFormSandbox::Step;

// Gives the start-up tests access to the mediation sandbox and one shared way to run the whole
// start. Tests that expect the start to stall call the hook themselves and run a fixed time
// instead of using `StartUp`.
class ZelkitTest : public ServicesTest {
 protected:
  static sandbox::MediationSandbox& Mediation() { return sandbox::MediationSandbox::Instance(); }

  /// Runs the start-up hook and frames until the layer reports itself initialised.
  void StartUp() {
    Zelkit::AfterSceneLoad();
    // Consent and the SDK starts need frames to finish, hence the wait. The bound of 10.0 ends a
    // start that never completes, so tests check the outcome themselves.
    RunUntil([] { return Zelkit::isInitialized; }, 10.0);
  }
};

// Checks the text first with the fixture's settings, then as the first line logged by the hook.
// With the level at "None" the logger would drop an information line, so the banner must reach the
// log another way.
TEST_F(ZelkitTest, BannerShowsVersionLevelNameAndTestModeWhateverTheLevel) {
  EXPECT_EQ(Zelkit::BannerText(),
            "\n================== Zelkit 3.0.27 ==================\n    Log Level: Info\n    Test "
            "Mode: False\n========================================================");
  nlohmann::json settings = SettingsJson();
  settings["logLevel"] = "None";
  settings["isTestMode"] = true;
  WriteSettings(settings);
  Zelkit::AfterSceneLoad();
  // Stops the test before `front()` is called on an empty list.
  ASSERT_FALSE(log_.entries.empty());
  const std::string& banner = log_.entries.front().message;
  EXPECT_EQ(log_.entries.front().type, platform::LogType::Info);
  EXPECT_NE(banner.find("    Log Level: None\n    Test Mode: True\n"), std::string::npos);
}

// Runs the same preparation for every tracking status and checks that the privacy record, the
// mediation flags and the ad network options all agree. The cases share one process, so each call
// must also overwrite what the previous one set.
TEST_F(ZelkitTest, PrepareSettingsFollowsTrackingConsent) {
  struct Case {
    AttAuthorizationStatus status;
    bool consent;
    const char* privacy;
  };
  // Only `Authorized` counts as consent; an undecided user is treated like one who refused. In the
  // privacy string the third character carries the answer: N with consent, Y without.
  const Case cases[] = {
      {AttAuthorizationStatus::Authorized, true, "1YNN"},
      {AttAuthorizationStatus::Denied, false, "1YYN"},
      {AttAuthorizationStatus::Restricted, false, "1YYN"},
      {AttAuthorizationStatus::NotDetermined, false, "1YYN"},
  };
  auto& network = sandbox::AdNetworkSettingsSandbox::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(Orvane::AttAuthorizationStatusName(c.status));
    log_.entries.clear();
    Zelkit::PrepareSettings(c.status);
    EXPECT_EQ(Orvane::Privacy::HAS_ATT_CONSENT, c.consent);
    EXPECT_EQ(Mediation().hasUserConsent(), c.consent);
    // This flag is the inverse of consent, while the age flag below stays false in both cases.
    EXPECT_EQ(Mediation().doNotSell(), !c.consent);
    EXPECT_FALSE(Mediation().ageRestricted());
    ASSERT_TRUE(network.last().has_value());
    // With consent the options are sent as an empty list and no country. That call is still
    // needed, since it clears the limited options a previous call may have set.
    if (c.consent) {
      EXPECT_TRUE(network.last()->options.empty());
      EXPECT_FALSE(network.last()->country.has_value());
    } else {
      EXPECT_EQ(network.last()->options, std::vector<std::string>{"LDU"});
      // The country is optional, and an empty optional does not equal 0, so this also proves that
      // a value was passed.
      EXPECT_EQ(network.last()->country, 0);
      EXPECT_EQ(network.last()->state, 0);
    }
    EXPECT_EQ(Orvane::Privacy::CCPA_STRING, c.privacy);
    EXPECT_TRUE(AnyLogContains(std::string("[ZELKIT][INFO] Privacy string: ") + c.privacy));
    EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] Is GDPR applicable?: 0"));
    EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] GDPR string: "));
  }
}

// Guards against the reads being placed inside a log call that a strict level skips: with logging
// off, the stored values must still be fetched.
TEST_F(ZelkitTest, PrivacyValuesAreReadEvenWhenInformationIsNotLogged) {
  nlohmann::json settings = SettingsJson();
  settings["logLevel"] = "None";
  WriteSettings(settings);
  // Leaves only the calls made by `PrepareSettings` to be counted.
  sandbox::SdkRecorder::Clear();
  Zelkit::PrepareSettings(AttAuthorizationStatus::Authorized);
  std::size_t reads = 0;
  for (const auto& r : sandbox::SdkRecorder::All())
    if (r.sdk == "android" && r.name == "call") ++reads;
  EXPECT_EQ(reads, 2u);  // getInt and getString on the shared preferences
  EXPECT_TRUE(log_.entries.empty());
}

// Follows one successful start from the hook to the ads manager, then repeats the mediation ready
// event to show that handling it twice adds no handlers and fires no second callback.
TEST_F(ZelkitTest, FullStartUpStartsEverySdkAndTheAds) {
  int fired = 0;
  Zelkit::onZelkitInitialized.Add(platform::Delegate<>::From([&] { ++fired; }));
  StartUp();

  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(sandbox::SocialSandbox::Instance().IsInitialized());
  EXPECT_EQ(sandbox::SocialSandbox::Instance().activations(), 1);
  EXPECT_TRUE(sandbox::AttributionSandbox::Instance().started());
  EXPECT_TRUE(sandbox::AttributionSandbox::Instance().registered());
  EXPECT_NE(platform::AttributionComponent::instance, nullptr);
  EXPECT_TRUE(Mediation().IsInitialized());
  // The recorder keeps the length of the key instead of the key, so the length is what can be
  // compared here.
  EXPECT_EQ(Records("mediation", "SetSdkKey").front().args["keyLength"], kMediationKey.size());
  EXPECT_TRUE(Orvane::AdsManager::DebugState()["isInitializeRequested"]);
  EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] Consent status: Authorized"));
  EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] Preparing Ads Manager"));
  EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] Initializing AdsManager.."));

  // The reporter is on each revenue event once, even after a second ready event.
  Zelkit::OnMediationSdkInitialized({});
  // A second subscription would report the same revenue twice, so the count must be exactly one on
  // each event.
  EXPECT_EQ(Mediation().OnInterstitialAdRevenuePaidEvent.Count(), 1u);
  EXPECT_EQ(Mediation().OnRewardedAdRevenuePaidEvent.Count(), 1u);
  EXPECT_EQ(Mediation().OnBannerAdRevenuePaidEvent.Count(), 1u);
  EXPECT_EQ(Mediation().OnSdkInitializedEvent.Count(), 1u);
  EXPECT_EQ(fired, 1);
  // No key is recorded in the clear anywhere.
  for (const auto& r : sandbox::SdkRecorder::All()) {
    // Searches the whole record as JSON text, so a key would be found in whichever argument it
    // appeared.
    const std::string text = sandbox::SdkRecorder::ToJson(r).dump();
    EXPECT_EQ(text.find(kMediationKey), std::string::npos) << text;
    EXPECT_EQ(text.find(kAttributionSecret), std::string::npos) << text;
  }
}

// The switch holds back only the ads: the layer still becomes initialised and its callback still
// fires, but no ad is requested.
TEST_F(ZelkitTest, WithoutInitializeOnLoadTheAdsAreOnlyPrepared) {
  nlohmann::json settings = SettingsJson();
  settings["adSettings"]["initializeOnLoad"] = false;
  WriteSettings(settings);
  int fired = 0;
  Zelkit::onZelkitInitialized.Add(platform::Delegate<>::From([&] { ++fired; }));
  StartUp();

  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] Preparing Ads Manager"));
  EXPECT_FALSE(AnyLogContains("Initializing AdsManager"));
  EXPECT_FALSE(Orvane::AdsManager::DebugState()["isInitializeRequested"]);
  // Allows time for a delayed load to show itself before the zero count is checked.
  RunFor(2.0);
  EXPECT_EQ(Count("mediation", "LoadInterstitial") + Count("mediation", "LoadRewardedAd"), 0u);

  // Start-up has finished: a callback added now never runs.
  int late = 0;
  Zelkit::onZelkitInitialized.Add(platform::Delegate<>::From([&] { ++late; }));
  RunFor(1.0);
  Zelkit::Initialize(AttAuthorizationStatus::Authorized);  // ignored once initialised
  EXPECT_EQ(late, 0);
  // Still one start of the social SDK, which shows that the repeated `Initialize` returned before
  // reaching the SDKs.
  EXPECT_EQ(Count("social", "init"), 1u);
}

// Everything after consent hangs on its success. When the form fails to load, the callback stays
// silent and none of the four SDKs may receive a single call, not even a privacy setting.
TEST_F(ZelkitTest, FailedConsentStartsNothing) {
  sandbox::ConsentFormSandbox::Instance().FailAt(Step::Load);
  int fired = 0;
  Zelkit::onZelkitInitialized.Add(platform::Delegate<>::From([&] { ++fired; }));
  Zelkit::AfterSceneLoad();
  // A fixed time, because the flag that `StartUp` waits for is never set here.
  RunFor(3.0);
  EXPECT_FALSE(Zelkit::isInitialized);
  EXPECT_EQ(fired, 0);
  for (const char* sdk : {"social", "attribution", "mediation", "adnetwork"})
    for (const auto& r : sandbox::SdkRecorder::All()) EXPECT_NE(r.sdk, sdk) << r.name;
}

// Replaces the key file with an empty object. Mediation and attribution stay off and log the
// reason, and without mediation the layer does not become initialised.
TEST_F(ZelkitTest, MissingKeysKeepTheirSdksOffAndSayWhy) {
  WriteFile("sandbox/zelkit_keys.json", "{}");
  Zelkit::AfterSceneLoad();
  RunFor(3.0);
  EXPECT_FALSE(Zelkit::isInitialized);
  EXPECT_EQ(Count("mediation", "InitializeSdk"), 0u);
  EXPECT_EQ(Count("attribution", "start"), 0u);
  EXPECT_TRUE(AnyLogContains("[ZELKIT][ERROR] ZELKIT_MEDIATION_KEY is not set"));
  EXPECT_TRUE(AnyLogContains("The mediation SDK is not started"));
  EXPECT_TRUE(AnyLogContains("The attribution SDK is not started"));
  EXPECT_TRUE(sandbox::SocialSandbox::Instance().IsInitialized());  // needs no key
}

// The social SDK is optional to the start: whether it throws or just does not come up, the layer
// warns, skips the activation and carries on to the other SDKs.
TEST_F(ZelkitTest, SocialFailuresOnlyWarn) {
  struct Case {
    const char* name;
    bool throws;
    bool exception;
  };
  // A throw leaves an exception entry in addition to the warning; a quiet failure leaves the
  // warning alone.
  for (const Case& c : {Case{"start throws", true, true}, Case{"start fails", false, false}}) {
    SCOPED_TRACE(c.name);
    // Both resets are needed between cases. If `isInitialized` stayed true from the first case,
    // `Initialize` would ignore the second start and the wait would end at once.
    sandbox::ResetSandboxSdks();
    Orvane::ResetServicesProcessState();
    log_.entries.clear();
    sandbox::SocialSandbox::Instance().SetThrowOnInit(c.throws);
    sandbox::SocialSandbox::Instance().SetInitializes(false);
    StartUp();
    EXPECT_TRUE(LoggedExactly("[ZELKIT][WARN] The social SDK failed to initialize",
                              platform::LogType::Warning));
    bool exceptionLogged = false;
    for (const auto& e : log_.entries) exceptionLogged |= e.type == platform::LogType::Exception;
    EXPECT_EQ(exceptionLogged, c.exception);
    EXPECT_EQ(sandbox::SocialSandbox::Instance().activations(), 0);
    EXPECT_TRUE(sandbox::AttributionSandbox::Instance().started());
  }
}

// Calls `Initialize` twice with no frame in between, so the layer is not yet initialised and the
// second call does its work again. The new component must take over as the instance and the old
// object must be destroyed.
TEST_F(ZelkitTest, AttributionObjectIsReplacedOnEachStart) {
  Zelkit::Initialize(AttAuthorizationStatus::Authorized);
  platform::AttributionComponent* first = platform::AttributionComponent::instance;
  ASSERT_NE(first, nullptr);
  Zelkit::Initialize(AttAuthorizationStatus::Authorized);  // not yet initialised: runs again
  platform::AttributionComponent* second = platform::AttributionComponent::instance;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Read before any frame runs, while the destroyed object can still be inspected.
  EXPECT_TRUE(first->gameObject().destroyed());
  // Lets frames pass so the old object's removal can finish; that must not clear the instance now
  // held by the second one.
  RunFor(0.1);
  EXPECT_EQ(platform::AttributionComponent::instance, second);
}

// Performs a full start first so there is state to lose, then checks flags, strings, counters and
// event handlers.
TEST_F(ZelkitTest, ResetReturnsTheLayerToAFreshProcess) {
  StartUp();
  Orvane::ResetServicesProcessState();
  const nlohmann::json state = Orvane::ServicesState();
  EXPECT_FALSE(state["zelkit"]["isInitialized"]);
  // Fresh does not mean false everywhere: consent here and the analytics flag below start out
  // true.
  EXPECT_TRUE(state["privacy"]["HAS_ATT_CONSENT"]);
  EXPECT_EQ(state["privacy"]["CCPA_STRING"], "");
  EXPECT_TRUE(state["analytics"]["isInitialized"]);
  EXPECT_EQ(state["attribution"]["IS_COUNT"], 0);
  EXPECT_FALSE(state["ads"]["isInitializeRequested"]);
  // Handlers left behind would be joined by new ones on the next start, so the events must be
  // empty too.
  EXPECT_EQ(Mediation().OnInterstitialAdRevenuePaidEvent.Count(), 0u);
  EXPECT_EQ(Mediation().OnSdkInitializedEvent.Count(), 0u);
}

}  // namespace
}  // namespace servicestest
