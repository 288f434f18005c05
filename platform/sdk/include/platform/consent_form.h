#pragma once
// The consent-form SDK kind, an IAB TCF consent-management form: update the consent information,
// ask whether a form is available and what the consent status is, load the form and show it. The
// SDK writes the user's choices under the TCF keys ("IABTCF_gdprApplies", "IABTCF_TCString") into
// the app's default shared preferences on the Android runtime. Completion handlers run on the main
// thread.
// Its pieces: this interface; the stand-in in platform/sdk/src/consent_form.cpp; the sandbox in
// platform/sandbox/consent_form_sandbox.*; the services wrapper in services/core/privacy.*.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

/// What the SDK reports when a step fails.
struct FormError {
  int errorCode = 0;
  std::string message;
  std::string ToString() const;  ///< "code: message"
};

/// The error text of a step's outcome: the error's text form, empty when there is none.
std::string ToString(const std::optional<FormError>& error);

/// The consent status the SDK holds for this user.
enum class ConsentStatus : std::int32_t {
  Unknown = 0,
  NotRequired = 1,
  Required = 2,
  Obtained = 3
};

/// The enumerator name of a status ("Required"), or its number for a value that names none.
std::string ConsentStatusName(ConsentStatus status);

/// The parameters of a consent-information update.
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;  ///< the user is under the age of consent
};

/// A loaded consent form.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  /// Shows the form; `onDismissed` runs once when the user has closed it (or it failed to show).
  virtual void Show(std::function<void(std::optional<FormError>)> onDismissed) = 0;
};

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  /// Refreshes the consent information; `onUpdated` runs once with the error, or none.
  virtual void Update(const ConsentRequestParameters& parameters,
                      std::function<void(std::optional<FormError>)> onUpdated) = 0;
  /// True when a consent form can be loaded for this user (known after an update).
  virtual bool IsConsentFormAvailable() const = 0;
  /// The current consent status.
  virtual ConsentStatus GetConsentStatus() const = 0;
  /// Loads the form; `onLoaded` runs once with the form or none, and the error or none.
  virtual void LoadForm(
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
};

/// The installed consent-form SDK; when none is installed an inert one whose update answers at
/// once with an error saying the SDK is not available.
ConsentSdk& Consent();
/// Installs the consent-form SDK (null uninstalls).
void InstallConsent(ConsentSdk* sdk);

}  // namespace platform
