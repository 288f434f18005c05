#pragma once
// The consent step and the privacy values the ad SDKs are given. The consent step asks the
// consent-form SDK whether consent must be collected, loads and shows the form when it must, and
// then hands the tracking status to the bootstrap's callback, exactly once on each successful
// path (no form available; form loaded but not required; form shown and dismissed). An SDK error
// at any step is logged and ends the flow without the callback. Every step runs in the completion
// handler of the step before, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/consent_form.h"
#include "services/core/att_authorization_status.h"

namespace Orvane {

class Privacy {
 public:
  /// The US-privacy string: "1YNN" with tracking consent, "1YYN" without (set by the bootstrap).
  static std::string CCPA_STRING;
  /// Tracking consent.
  static bool HAS_ATT_CONSENT;

  /// 1 when GDPR applies to this user as the consent SDK stored it, else 0; read on every call.
  static std::int32_t IS_GDPR_APPLICABLE();
  /// The TCF version 2 consent string the consent SDK stored, or empty; read on every call.
  static std::string GDPR_STRING();

  /// Starts the consent step; `onAllowCallback` gets the tracking status when it succeeds. On
  /// Android the status is always Authorized.
  static void RequestTrackingAuthorization(
      std::function<void(AttAuthorizationStatus)> onAllowCallback);
  /// Records the status and asks the consent SDK to update the consent information.
  static void Initialize(AttAuthorizationStatus authorizationStatus);
  /// After the update: loads the form when one is available, else hands over the status.
  static void OnConsentInfoUpdated(std::optional<platform::FormError> error);
  /// Asks the consent SDK for the form.
  static void LoadConsentForm();
  /// After the load: keeps the form and shows it when consent is required, else hands over.
  static void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> consentForm,
                                std::optional<platform::FormError> error);
  /// After the form was dismissed: hands over the status.
  static void OnShowForm(std::optional<platform::FormError> error);

  /// "IABTCF_gdprApplies" of the default shared preferences, 0 when absent.
  static std::int32_t GetGDPRApplicable();
  /// "IABTCF_TCString" of the default shared preferences, empty when absent.
  static std::string GetTCF2String();

  /// True once a consent form has been loaded in this run.
  static bool hasConsentForm();
  /// Back to a fresh process's values.
  static void ResetProcessState();

 private:
  static void HandOver();

  static AttAuthorizationStatus _attAuthorizationStatus;
  static std::shared_ptr<platform::ConsentForm> _consentForm;
  static std::function<void(AttAuthorizationStatus)> _onAppTrackingAllow;
};

}  // namespace Orvane
