/*
 * Routes consent calls to the installed SDK and turns its errors and statuses into text. With
 * nothing installed, updating and loading a form both answer with an error before the call
 * returns, so a handler must not count on running later.
 */
#include "platform/consent_form.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: every update fails, so no consent flow goes further.
class InertConsent final : public ConsentSdk {
 public:
  void Update(const ConsentRequestParameters&,
              std::function<void(std::optional<FormError>)> onUpdated) override {
    if (onUpdated) onUpdated(FormError{-1, "the consent SDK is not available"});
  }
  bool IsConsentFormAvailable() const override { return false; }
  ConsentStatus GetConsentStatus() const override { return ConsentStatus::Unknown; }
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>
                    onLoaded) override {
    // The form is null whenever this error is given, so handlers must look at the error before
    // showing anything.
    if (onLoaded) onLoaded(nullptr, FormError{-1, "the consent SDK is not available"});
  }
};

}  // namespace

std::string FormError::ToString() const { return std::to_string(errorCode) + ": " + message; }

std::string ToString(const std::optional<FormError>& error) {
  // No error gives an empty string, so a caller can tell success from the text alone.
  return error ? error->ToString() : std::string();
}

std::string ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  // A number without an enumerator is printed as it is: 4 gives "4".
  return std::to_string(static_cast<std::int32_t>(status));
}

ConsentSdk& Consent() { return InstalledSdk<ConsentSdk>::OrStandIn<InertConsent>(); }

void InstallConsent(ConsentSdk* sdk) { InstalledSdk<ConsentSdk>::Install(sdk); }

}  // namespace platform
