/*
 * Plays a consent SDK through three delayed steps: an info update, a form load and a form show.
 * Each step records its call, waits through Later, then decides its outcome from the state at that
 * moment, records an event and runs the caller's callback. A successful update must come first,
 * because until then no form counts as available and the status is Unknown. A form that closes
 * without error writes its result to the Android sandbox's shared preferences, where a later
 * update, even after a relaunch, finds it and reports Obtained. Scripted settings win over the
 * "consent" profile section until Reset.
 */
#include "platform/sandbox/consent_form_sandbox.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "consent";
// Key names from the IAB consent framework. ShowForm writes both, while Update reads back only the
// TC string.
constexpr const char* kGdprApplies = "IABTCF_gdprApplies";
constexpr const char* kTcString = "IABTCF_TCString";
// A syntactically plausible TC string for the sandbox; it encodes no real vendor choices.
constexpr const char* kSandboxTcString = "CPsandboxAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

// Where the SDK applies the consent rules: the European Economic Area, the United Kingdom and
// Switzerland, by the device's country.
constexpr std::array<std::string_view, 31> kConsentRegion = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB"};

// Switzerland is tested by itself because the table's 31 entries leave it out.
bool InConsentRegion() {
  const std::string country = AndroidBridgeSandbox::Instance().country();
  return country == "CH" ||
         std::find(kConsentRegion.begin(), kConsentRegion.end(), country) != kConsentRegion.end();
}

// No error becomes JSON null, so recorded events carry an "error" member either way.
nlohmann::json ErrorJson(const std::optional<platform::FormError>& error) {
  if (!error) return nullptr;
  return {{"code", error->errorCode}, {"message", error->message}};
}

// Holds no state of its own: showing it acts on the shared sandbox as it is then, not as it was at
// load time.
class SandboxForm final : public platform::ConsentForm {
 public:
  void Show(std::function<void(std::optional<platform::FormError>)> onDismissed) override {
    ConsentFormSandbox::Instance().ShowForm(std::move(onDismissed));
  }
};

}  // namespace

ConsentFormSandbox& ConsentFormSandbox::Instance() {
  static ConsentFormSandbox sandbox;
  return sandbox;
}

// Raising the epoch makes answers still pending from before drop themselves. The shared
// preferences are left alone, so consent stored earlier is found again by the next update.
void ConsentFormSandbox::Reset() {
  ++epoch_;
  updated_ = obtained_ = false;
  formAvailable_.reset();
  required_.reset();
  neverAnswer_.reset();
  failAt_.reset();
  error_.reset();
  updateLatency_.reset();
  loadLatency_.reset();
  dismissAfter_.reset();
}

void ConsentFormSandbox::SetFormAvailable(bool available) { formAvailable_ = available; }
void ConsentFormSandbox::SetRequired(bool required) { required_ = required; }
// The stored step is an optional inside an optional. Passing no step still fills the outer one,
// which means "fail nowhere" and overrides a "failAt" in the profile.
void ConsentFormSandbox::FailAt(std::optional<Step> step, platform::FormError error) {
  failAt_.emplace(step);
  error_ = std::move(error);
}
void ConsentFormSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }
void ConsentFormSandbox::SetUpdateLatency(double seconds) { updateLatency_ = seconds; }
void ConsentFormSandbox::SetLoadLatency(double seconds) { loadLatency_ = seconds; }
void ConsentFormSandbox::SetDismissAfter(double seconds) { dismissAfter_ = seconds; }

// Tests for presence, not value, so a scripted latency of 0 still beats the profile.
double ConsentFormSandbox::Latency(std::optional<double> scripted, const char* key,
                                   double fallback) const {
  return scripted ? *scripted : SandboxProfile::Value<double>(kSdk, key, fallback);
}

// A profile text other than the three step names means no step fails.
std::optional<ConsentFormSandbox::Step> ConsentFormSandbox::FailingStep() const {
  if (failAt_) return *failAt_;
  const std::string step = SandboxProfile::Value<std::string>(kSdk, "failAt", "");
  if (step == "update") return Step::Update;
  if (step == "load") return Step::Load;
  if (step == "show") return Step::Show;
  return std::nullopt;
}

// A scripted error replaces code and message together; the profile's values are not mixed in.
platform::FormError ConsentFormSandbox::Error() const {
  if (error_) return *error_;
  return {SandboxProfile::Value<int>(kSdk, "errorCode", 1),
          SandboxProfile::Value<std::string>(kSdk, "errorMessage", "sandbox consent error")};
}

bool ConsentFormSandbox::NeverAnswers() const {
  return neverAnswer_.value_or(SandboxProfile::Value<bool>(kSdk, "neverAnswer", false));
}
// Without a script or profile value the country decides: "DE" gives true, "US" false.
bool ConsentFormSandbox::Required() const {
  return required_.value_or(SandboxProfile::Value<bool>(kSdk, "required", InConsentRegion()));
}
bool ConsentFormSandbox::FormAvailable() const {
  return formAvailable_.value_or(SandboxProfile::Value<bool>(kSdk, "formAvailable", true));
}

// Whether to stay silent is settled when the request is made, but the epoch is compared when the
// answer falls due. A request made at epoch 3 is dropped if a Reset has moved the counter to 4, so
// its callback never runs.
template <class F>
void ConsentFormSandbox::Later(double seconds, F answer) {
  if (NeverAnswers()) return;
  After(seconds, [this, epoch = epoch_, answer = std::move(answer)]() mutable {
    if (epoch == epoch_) answer();
  });
}

void ConsentFormSandbox::Update(const platform::ConsentRequestParameters& parameters,
                                std::function<void(std::optional<platform::FormError>)> onUpdated) {
  SdkRecorder::Record(kSdk, "call", "update",
                      {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}});
  Later(Latency(updateLatency_, "updateLatency", 0.2), [this, onUpdated = std::move(onUpdated)] {
    std::optional<platform::FormError> error;
    // A failed update leaves the flags of an earlier successful one as they were.
    if (FailingStep() == Step::Update) {
      error = Error();
    } else {
      updated_ = true;
      auto stored = AndroidBridgeSandbox::Instance().sharedPreferences().Find(kTcString);
      // Only a non-empty text counts as consent; an integer under this key yields a null pointer
      // here.
      const std::string* tc = stored ? std::get_if<std::string>(&*stored) : nullptr;
      obtained_ = tc && !tc->empty();
    }
    // Recorded after the flags change, so status and availability are the new ones, and before the
    // callback, so calls made inside it appear later in the record.
    SdkRecorder::Record(kSdk, "event", "consentInfoUpdated",
                        {{"error", ErrorJson(error)},
                         {"formAvailable", IsConsentFormAvailable()},
                         {"status", platform::ConsentStatusName(GetConsentStatus())}});
    if (onUpdated) onUpdated(error);
  });
}

bool ConsentFormSandbox::IsConsentFormAvailable() const { return updated_ && FormAvailable(); }

// Obtained is tested before Required, so stored consent hides the region's rule.
platform::ConsentStatus ConsentFormSandbox::GetConsentStatus() const {
  if (!updated_) return platform::ConsentStatus::Unknown;
  if (obtained_) return platform::ConsentStatus::Obtained;
  return Required() ? platform::ConsentStatus::Required : platform::ConsentStatus::NotRequired;
}

void ConsentFormSandbox::LoadForm(
    std::function<void(std::shared_ptr<platform::ConsentForm>, std::optional<platform::FormError>)>
        onLoaded) {
  SdkRecorder::Record(kSdk, "call", "loadForm");
  Later(Latency(loadLatency_, "loadLatency", 0.2), [this, onLoaded = std::move(onLoaded)] {
    std::shared_ptr<platform::ConsentForm> form;
    std::optional<platform::FormError> error;
    // A configured load failure takes precedence over a missing form. The callback gets either a
    // form or an error, not both.
    if (FailingStep() == Step::Load)
      error = Error();
    else if (!IsConsentFormAvailable())
      error = platform::FormError{2, "no consent form is available"};
    else
      form = std::make_shared<SandboxForm>();
    // Must stay ahead of the callback, which moves the form away and would leave the null test
    // here reading an emptied pointer.
    SdkRecorder::Record(kSdk, "event", "formLoaded",
                        {{"error", ErrorJson(error)}, {"form", form != nullptr}});
    if (onLoaded) onLoaded(std::move(form), error);
  });
}

void ConsentFormSandbox::ShowForm(
    std::function<void(std::optional<platform::FormError>)> onDismissed) {
  SdkRecorder::Record(kSdk, "call", "showForm");
  Later(Latency(dismissAfter_, "dismissAfter", 1.0), [this, onDismissed = std::move(onDismissed)] {
    std::optional<platform::FormError> error;
    if (FailingStep() == Step::Show) {
      error = Error();
    } else {
      // Both values are written to the file at once. The applies flag is 1 or 0 by region unless
      // the profile sets it.
      SharedPreferences& prefs = AndroidBridgeSandbox::Instance().sharedPreferences();
      prefs.PutInt(kGdprApplies,
                   SandboxProfile::Value<int>(kSdk, "gdprApplies", InConsentRegion() ? 1 : 0));
      prefs.PutString(kTcString,
                      SandboxProfile::Value<std::string>(kSdk, "tcString", kSandboxTcString));
      obtained_ = true;
    }
    SdkRecorder::Record(kSdk, "event", "formDismissed", {{"error", ErrorJson(error)}});
    if (onDismissed) onDismissed(error);
  });
}

void InstallConsentFormSandbox() {
  ConsentFormSandbox::Instance().Reset();
  platform::InstallConsent(&ConsentFormSandbox::Instance());
}

void ResetConsentFormSandbox() { ConsentFormSandbox::Instance().Reset(); }

}  // namespace sandbox
