/*
 * Runs the consent flow as a chain of completion handlers and reads the stored consent values for
 * the ad SDKs. RequestTrackingAuthorization stores the callback, then Initialize,
 * OnConsentInfoUpdated, LoadConsentForm, OnLoadConsentForm and OnShowForm follow one another until
 * HandOver calls it. The state between steps is held in static members, so there is one flow per
 * process. The two preference readers stand apart from the chain and can be called without it.
 */
#include "services/core/privacy.h"

#include <exception>
#include <utility>

#include "platform/android_bridge.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {
namespace {

constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
constexpr const char* kTcStringKey = "IABTCF_TCString";

// Looked up anew on each read through the current activity. Failures are not handled here: an
// exception passes to the reader's own handler.
platform::AndroidRef DefaultSharedPreferences() {
  platform::AndroidRef activity = platform::AsObject(
      platform::AndroidClass(platform::kPlayerClass).GetStatic("currentActivity"));
  return platform::AsObject(platform::AndroidClass("android.preference.PreferenceManager")
                                .CallStatic("getDefaultSharedPreferences", {activity}));
}

// The SDK steps are outside calls: whatever they throw ends the flow with an error line, the
// same way an error they report does.
template <class F>
void Step(const char* name, F&& step) {
  // Catches only what is thrown while step() itself runs. A handler that the SDK calls after
  // step() has returned is outside this try block.
  try {
    step();
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string(name) + " failed: " + e.what());
  }
}

}  // namespace

std::string Privacy::CCPA_STRING;
bool Privacy::HAS_ATT_CONSENT = true;
AttAuthorizationStatus Privacy::_attAuthorizationStatus = AttAuthorizationStatus::NotDetermined;
std::shared_ptr<platform::ConsentForm> Privacy::_consentForm;
std::function<void(AttAuthorizationStatus)> Privacy::_onAppTrackingAllow;

std::int32_t Privacy::IS_GDPR_APPLICABLE() { return GetGDPRApplicable(); }

std::string Privacy::GDPR_STRING() { return GetTCF2String(); }

void Privacy::RequestTrackingAuthorization(
    std::function<void(AttAuthorizationStatus)> onAllowCallback) {
  // Stored before the flow starts, so it is in place whenever a handler reaches HandOver. A second
  // request replaces the earlier callback.
  _onAppTrackingAllow = std::move(onAllowCallback);
  Initialize(AttAuthorizationStatus::Authorized);
}

void Privacy::Initialize(AttAuthorizationStatus authorizationStatus) {
  ZelkitLogger::Info("Initialize " + AttAuthorizationStatusName(authorizationStatus));
  _attAuthorizationStatus = authorizationStatus;
  // Set as soon as the flow starts, before any form is shown; the form's outcome does not change
  // it.
  HAS_ATT_CONSENT = authorizationStatus == AttAuthorizationStatus::Authorized;
  platform::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  Step("Updating the consent information", [&] {
    platform::Consent().Update(parameters, [](std::optional<platform::FormError> error) {
      OnConsentInfoUpdated(std::move(error));
    });
  });
}

void Privacy::OnConsentInfoUpdated(std::optional<platform::FormError> error) {
  ZelkitLogger::Info("OnConsentInfoUpdated " + platform::ToString(error));
  // Returning without HandOver is what stops the flow: the callback is never called for this
  // request.
  if (error) {
    ZelkitLogger::Error(*error);
    return;
  }
  if (platform::Consent().IsConsentFormAvailable())
    LoadConsentForm();
  else
    HandOver();
}

void Privacy::LoadConsentForm() {
  ZelkitLogger::Info("LoadConsentForm");
  Step("Loading the consent form", [] {
    platform::Consent().LoadForm(
        [](std::shared_ptr<platform::ConsentForm> form, std::optional<platform::FormError> error) {
          OnLoadConsentForm(std::move(form), std::move(error));
        });
  });
}

void Privacy::OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> consentForm,
                                std::optional<platform::FormError> error) {
  // Read after the load and before the error test, so the log line shows the status even for a
  // failed load.
  const platform::ConsentStatus status = platform::Consent().GetConsentStatus();
  ZelkitLogger::Info("OnLoadConsentForm " + platform::ToString(error) + ", " +
                     platform::ConsentStatusName(status));
  if (error) {
    ZelkitLogger::Error(*error);
    return;
  }
  // Kept in the static member even when the form will not be shown, because hasConsentForm reports
  // from it and the show step below uses it.
  _consentForm = std::move(consentForm);
  // Any status but Required hands over at once, including one that is still unknown.
  if (status != platform::ConsentStatus::Required) {
    HandOver();
    return;
  }
  if (!_consentForm) {
    // Consent is required but there is nothing to show: stopping here keeps the ad SDKs off.
    ZelkitLogger::Error("OnLoadConsentForm: consent is required but the consent SDK gave no form");
    return;
  }
  Step("Showing the consent form", [] {
    _consentForm->Show(
        [](std::optional<platform::FormError> showError) { OnShowForm(std::move(showError)); });
  });
}

void Privacy::OnShowForm(std::optional<platform::FormError> error) {
  ZelkitLogger::Info("OnShowForm " + platform::ToString(error));
  if (error) {
    ZelkitLogger::Error(*error);
    return;
  }
  HandOver();
}

void Privacy::HandOver() {
  // The callback stays stored after the call, so running the flow again calls it again. With none
  // set, for example when Initialize is called directly, the flow ends quietly.
  if (_onAppTrackingAllow) _onAppTrackingAllow(_attAuthorizationStatus);
}

std::int32_t Privacy::GetGDPRApplicable() {
  try {
    // The 0 passed here is what getInt returns for a missing key, so absence is not logged as an
    // error, while a failed read is logged and gives 0 as well.
    platform::AndroidValue v =
        DefaultSharedPreferences()->Call("getInt", {std::string(kGdprAppliesKey), std::int32_t{0}});
    if (const std::int32_t* applies = std::get_if<std::int32_t>(&v)) return *applies;
    ZelkitLogger::Error(std::string("Reading ") + kGdprAppliesKey + " gave no integer");
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Reading ") + kGdprAppliesKey + " failed: " + e.what());
  }
  return 0;
}

std::string Privacy::GetTCF2String() {
  try {
    platform::AndroidValue v =
        DefaultSharedPreferences()->Call("getString", {std::string(kTcStringKey), std::string()});
    if (std::string* text = std::get_if<std::string>(&v)) return std::move(*text);
    // A value holding nothing counts as no stored string and is not logged, unlike a value of
    // another type.
    if (std::holds_alternative<std::monostate>(v)) return std::string();
    ZelkitLogger::Error(std::string("Reading ") + kTcStringKey + " gave no text");
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Reading ") + kTcStringKey + " failed: " + e.what());
  }
  return std::string();
}

bool Privacy::hasConsentForm() { return static_cast<bool>(_consentForm); }

// Dropping the callback also means that a handler still pending from an earlier flow finds nothing
// to call in HandOver.
void Privacy::ResetProcessState() {
  CCPA_STRING.clear();
  HAS_ATT_CONSENT = true;
  _attAuthorizationStatus = AttAuthorizationStatus::NotDetermined;
  _consentForm.reset();
  _onAppTrackingAllow = nullptr;
}

}  // namespace Orvane
