// The consent step on the sandbox consent form, the stored TCF values, the country test and the
// data-processing options.
#include "services/core/privacy.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/sandbox/ad_network_settings_sandbox.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/sandbox/consent_form_sandbox.h"
#include "services/core/ad_network_data_processing.h"
#include "services/core/gdpr.h"
#include "services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::AttAuthorizationStatus;
using Orvane::Privacy;
using Step = sandbox::ConsentFormSandbox::Step;

// Runs the consent step frame by frame against the sandbox form and checks what comes out:
// callbacks, recorded SDK calls, log lines and stored TCF values. Request() starts the step, and
// its answers arrive only while RunFor or RunUntil drives frames. Preferences, recorder, log and
// services state outlive a single request, so tests that request more than once reset what they
// count in between. The later tests skip the form and set the bridge or the ad network sandbox
// directly.
class PrivacyTest : public ServicesTest {
 protected:
  static sandbox::ConsentFormSandbox& Form() { return sandbox::ConsentFormSandbox::Instance(); }

  /// Starts the consent step and notes each callback.
  void Request() {
    Privacy::RequestTrackingAuthorization(
        [this](AttAuthorizationStatus status) { callbacks_.push_back(status); });
  }
  // Holds one entry per callback run, so its size shows a missing or a repeated answer.
  std::vector<AttAuthorizationStatus> callbacks_;
};

TEST_F(PrivacyTest, CallbackRunsOnceOnEverySuccessfulPathAndNeverAfterAnError) {
  // The first fields script the form; callback, loads and shows are the expected results.
  struct Case {
    const char* name;
    bool formAvailable, required;
    std::optional<Step> failAt;
    bool callback;
    std::size_t loads, shows;
  };
  // A failing call is still recorded, so "load fails" expects one load and "show fails" one show,
  // while a failed update stops the step before any load.
  const Case cases[] = {
      {"no form", false, true, std::nullopt, true, 0, 0},
      {"form not required", true, false, std::nullopt, true, 1, 0},
      {"required and dismissed", true, true, std::nullopt, true, 1, 1},
      {"update fails", true, true, Step::Update, false, 0, 0},
      {"load fails", true, true, Step::Load, false, 1, 0},
      {"show fails", true, true, Step::Show, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox::ResetSandboxSdks();
    sandbox::SdkRecorder::Clear();
    Orvane::ResetServicesProcessState();
    // Consent stored by "required and dismissed" could otherwise come back from this file, and
    // "show fails" would then never reach its show.
    std::filesystem::remove(sandbox::SharedPreferences::FilePath());
    callbacks_.clear();
    log_.entries.clear();
    Form().SetFormAvailable(c.formAvailable);
    Form().SetRequired(c.required);
    Form().FailAt(c.failAt, {5, "scripted failure"});

    Request();
    EXPECT_TRUE(callbacks_.empty()) << "answered inside the call";
    // The fixture's profile needs about 0.1 + 0.1 + 0.5 = 0.7 s for update, load and dismissal, so
    // 2 s also leaves time for a wrong second callback to appear.
    RunFor(2.0);

    EXPECT_EQ(callbacks_.size(), c.callback ? 1u : 0u);
    if (c.callback) {
      EXPECT_EQ(callbacks_.front(), AttAuthorizationStatus::Authorized);
    }
    EXPECT_EQ(Count("consent", "loadForm"), c.loads);
    EXPECT_EQ(Count("consent", "showForm"), c.shows);
    // Comparing against has_value() checks both directions: the error line must be there for a
    // scripted failure and absent otherwise.
    EXPECT_EQ(LoggedExactly("[ZELKIT][ERROR] 5: scripted failure", platform::LogType::Error),
              c.failAt.has_value());
    // These two hold in every case, the failing ones included, so they don't depend on how the
    // form ends.
    EXPECT_TRUE(LoggedExactly("[ZELKIT][INFO] Initialize Authorized", platform::LogType::Info));
    EXPECT_TRUE(Privacy::HAS_ATT_CONSENT);
  }
}

TEST_F(PrivacyTest, RequiredFormHandsOverOnlyAfterItIsDismissed) {
  // Replaces the profile's 0.5 s to leave a wide window in which the form is open.
  Form().SetDismissAfter(3.0);
  Request();
  RunUntil([] { return Count("consent", "showForm") == 1; });
  EXPECT_TRUE(
      LoggedExactly("[ZELKIT][INFO] OnLoadConsentForm , Required", platform::LogType::Info));
  // Counted from the frame that showed the form, 2.5 s falls short of the 3 s dismissal; the
  // further 1 s below brings it to 3.5 s, past it.
  RunFor(2.5);
  EXPECT_TRUE(callbacks_.empty());
  // Nothing is stored while the form is still open, so this reads the default.
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  RunFor(1.0);
  ASSERT_EQ(callbacks_.size(), 1u);
  EXPECT_TRUE(Privacy::hasConsentForm());
  EXPECT_TRUE(LoggedExactly("[ZELKIT][INFO] OnShowForm ", platform::LogType::Info));
  // The form stored its TCF values; they are read afresh on every access.
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
  EXPECT_FALSE(Privacy::GDPR_STRING().empty());
  // Writes past the form straight into the store; a value cached from the read above would still
  // give 1.
  sandbox::AndroidBridgeSandbox::Instance().sharedPreferences().PutInt("IABTCF_gdprApplies", 0);
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
}

TEST_F(PrivacyTest, TheConsentRulesFollowTheDeviceCountry) {
  struct Case {
    const char* country;
    bool shown;
    int gdprApplies;
  };
  // Lower-case "de" is expected to behave like "US", since the country match is case-sensitive.
  const Case cases[] = {{"DE", true, 1},  {"NO", true, 1},  {"CH", true, 1},
                        {"US", false, 0}, {"BR", false, 0}, {"de", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    sandbox::ResetSandboxSdks();
    Orvane::ResetServicesProcessState();
    auto& prefs = sandbox::AndroidBridgeSandbox::Instance().sharedPreferences();
    // Without this, the 1 stored for "CH" would still be read in the "US" case, which expects 0.
    prefs.Remove("IABTCF_gdprApplies");  // each country is a fresh install
    prefs.Remove("IABTCF_TCString");
    sandbox::AndroidBridgeSandbox::Instance().SetCountry(c.country);
    sandbox::SdkRecorder::Clear();
    callbacks_.clear();
    Request();
    RunFor(2.0);
    // The callback is due even where no form is shown.
    ASSERT_EQ(callbacks_.size(), 1u);
    EXPECT_EQ(Count("consent", "showForm"), c.shown ? 1u : 0u);
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), c.gdprApplies);
  }
}

TEST_F(PrivacyTest, ConsentGivenInOneRunIsFoundByTheNext) {
  Request();
  RunUntil([this] { return !callbacks_.empty(); });
  // Copied before the relaunch, to compare with what the second run reads back.
  const std::string tcString = Privacy::GDPR_STRING();

  // A relaunch in the same data folder: the preferences come back from the file.
  sandbox::ResetSandboxSdks();
  Orvane::ResetServicesProcessState();
  // Drops the first run's showForm record, which would otherwise make the count below 1.
  sandbox::SdkRecorder::Clear();
  callbacks_.clear();
  Request();
  RunFor(2.0);
  ASSERT_EQ(callbacks_.size(), 1u);
  EXPECT_EQ(Count("consent", "showForm"), 0u);  // consent obtained: loaded, not shown
  EXPECT_TRUE(
      LoggedExactly("[ZELKIT][INFO] OnLoadConsentForm , Obtained", platform::LogType::Info));
  EXPECT_EQ(Privacy::GDPR_STRING(), tcString);
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
}

TEST_F(PrivacyTest, FreshInstallReadsDefaultsWithoutComplaint) {
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  EXPECT_EQ(Privacy::GDPR_STRING(), "");
  // A missing value is a normal state and logs nothing, unlike the unreadable values in the next
  // test.
  EXPECT_TRUE(log_.entries.empty());
}

TEST_F(PrivacyTest, UnreadableValuesGiveDefaultsAndAnErrorLine) {
  // The key is read as an int, so a stored string is a type mismatch: the result is the default 0,
  // not the 1 its text spells.
  sandbox::AndroidBridgeSandbox::Instance().sharedPreferences().PutString("IABTCF_gdprApplies",
                                                                          "1");
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  EXPECT_TRUE(AnyLogContains("ClassCastException"));

  platform::InstallAndroidBridge(nullptr);  // not on the Android runtime
  // Cleared so that only lines from the read without a bridge can satisfy the check below.
  log_.entries.clear();
  EXPECT_EQ(Privacy::GDPR_STRING(), "");
  EXPECT_TRUE(AnyLogContains("[ZELKIT][ERROR] Reading IABTCF_TCString failed"));
  EXPECT_EQ(Orvane::GDPR::GetCountry(), "");
}

TEST_F(PrivacyTest, GdprCountriesMatchExactly) {
  // Pins the list's size, so an added or dropped entry fails here even if no case below names it.
  EXPECT_EQ(Orvane::GDPR::Countries.size(), 74u);
  struct Case {
    const char* country;
    bool applies;
  };
  // "DEU" begins with a listed code and "de" differs only in case; neither may match.
  for (const Case& c : {Case{"DE", true}, Case{"IM", true}, Case{"AT", true}, Case{"de", false},
                        Case{"", false}, Case{"US", false}, Case{"DEU", false}}) {
    sandbox::AndroidBridgeSandbox::Instance().SetCountry(c.country);
    // The country comes back unaltered, so "de" is turned down by the comparison itself.
    EXPECT_EQ(Orvane::GDPR::GetCountry(), c.country);
    EXPECT_EQ(Orvane::GDPR::IsApplicable(), c.applies) << c.country;
  }
}

TEST_F(PrivacyTest, DataProcessingOptionsReachTheNetworkOrLeaveOneInfoLine) {
  auto& network = sandbox::AdNetworkSettingsSandbox::Instance();
  Orvane::AdNetworkDataProcessing::SetDataProcessingOptions({"LDU"}, 0, 0);
  ASSERT_TRUE(network.last().has_value());
  EXPECT_EQ(network.last()->options, std::vector<std::string>{"LDU"});
  EXPECT_EQ(network.last()->country, 0);
  // Leaving the country out must arrive as no value, distinct from the explicit 0 passed above.
  Orvane::AdNetworkDataProcessing::SetDataProcessingOptions({});
  EXPECT_TRUE(network.last()->options.empty());
  EXPECT_FALSE(network.last()->country.has_value());

  // With the network's class absent, the call must return normally and log the Java exception at
  // Info level.
  network.SetPresent(false);
  Orvane::AdNetworkDataProcessing::SetDataProcessingOptions({"LDU"}, 0, 0);
  EXPECT_TRUE(
      LoggedExactly(std::string("SetDataProcessingOptions: java.lang.ClassNotFoundException: ") +
                        platform::kAdNetworkSettingsClass,
                    platform::LogType::Info));
}

}  // namespace
}  // namespace servicestest
