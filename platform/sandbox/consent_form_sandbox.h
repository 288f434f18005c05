#pragma once
// A simulated IAB TCF consent-form SDK. An update answers after a latency with whether a form is
// available and the consent status; a loaded form, once shown, is dismissed by the "user" after a
// delay, storing the TCF values ("IABTCF_gdprApplies", "IABTCF_TCString") in the Android bridge
// sandbox's default shared preferences, so a relaunch finds consent obtained. Every call and
// event is recorded under "consent"; answers come later through sandbox::After, on the main
// thread.
//
// [X] update -> form available or not, status Required / NotRequired, or Obtained once the TCF
//     string is stored (Unknown before the first update)
// [X] load form -> a form, or an error when none is available
// [X] show form -> dismissed after a delay, TCF values written, status Obtained
// [X] an error at a chosen step (update, load or show) with a code and message
// [X] never answering (a hung SDK)
// [ ] no form content and no user choices: the stored TCF string comes from the profile
// [ ] the under-age tag is recorded, not acted on
//
// Profile section "consent" (every key optional):
//   "formAvailable"  bool     a form exists for this user (true)
//   "required"       bool     consent must be collected while none is stored (by default
//                            whether the device's country, from the Android bridge sandbox, is
//                            in the EEA, the United Kingdom or Switzerland, as the SDK decides)
//   "updateLatency"  seconds  update to its answer (0.2)
//   "loadLatency"    seconds  load to its answer (0.2)
//   "dismissAfter"   seconds  show to dismissal (1.0)
//   "gdprApplies"    integer  stored as IABTCF_gdprApplies on dismissal (by default 1 in that
//                            region and 0 elsewhere; set, it stands for the SDK's debug geography)
//   "tcString"       string   stored as IABTCF_TCString on dismissal (a sandbox TC string)
//   "failAt"         "update", "load" or "show": the step that answers with an error (none)
//   "errorCode"      integer  (1),  "errorMessage" string ("sandbox consent error")
//   "neverAnswer"    bool     nothing is ever answered (false)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/consent_form.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "consent" may hold (described above).
inline constexpr ProfileMember kConsentProfile[] = {
    {"formAvailable", ProfileType::Bool},    {"required", ProfileType::Bool},
    {"updateLatency", ProfileType::Seconds}, {"loadLatency", ProfileType::Seconds},
    {"dismissAfter", ProfileType::Seconds},  {"gdprApplies", ProfileType::Integer},
    {"tcString", ProfileType::Text},         {"failAt", ProfileType::Text, "update|load|show"},
    {"errorCode", ProfileType::Integer},     {"errorMessage", ProfileType::Text},
    {"neverAnswer", ProfileType::Bool},
};

class ConsentFormSandbox final : public platform::ConsentSdk {
 public:
  enum class Step { Update, Load, Show };

  /// The sandbox instance that InstallConsentFormSandbox installs.
  static ConsentFormSandbox& Instance();

  /// Forgets the consent information, the scripts and every pending answer.
  void Reset();

  void SetFormAvailable(bool available);  ///< a form exists for this user
  void SetRequired(bool required);        ///< consent must be collected while none is stored
  /// The step that answers with `error` (none: every step succeeds).
  void FailAt(std::optional<Step> step, platform::FormError error = {1, "sandbox consent error"});
  void SetNeverAnswer(bool never);        ///< nothing is answered any more
  void SetUpdateLatency(double seconds);  ///< update to answer
  void SetLoadLatency(double seconds);    ///< load to answer
  void SetDismissAfter(double seconds);   ///< show to dismissal

  void Update(const platform::ConsentRequestParameters& parameters,
              std::function<void(std::optional<platform::FormError>)> onUpdated) override;
  bool IsConsentFormAvailable() const override;
  platform::ConsentStatus GetConsentStatus() const override;
  void LoadForm(std::function<void(std::shared_ptr<platform::ConsentForm>,
                                   std::optional<platform::FormError>)>
                    onLoaded) override;

  /// Shows a form loaded from this sandbox (called by the form).
  void ShowForm(std::function<void(std::optional<platform::FormError>)> onDismissed);

 private:
  double Latency(std::optional<double> scripted, const char* key, double fallback) const;
  std::optional<Step> FailingStep() const;
  platform::FormError Error() const;
  bool NeverAnswers() const;
  bool Required() const;
  bool FormAvailable() const;
  /// Runs `answer` after `seconds` unless the sandbox was reset in between.
  template <class F>
  void Later(double seconds, F answer);

  std::uint64_t epoch_ = 0;
  bool updated_ = false;
  bool obtained_ = false;
  std::optional<bool> formAvailable_, required_, neverAnswer_;
  std::optional<std::optional<Step>> failAt_;  // outer: scripted at all
  std::optional<platform::FormError> error_;
  std::optional<double> updateLatency_, loadLatency_, dismissAfter_;
};

/// Makes the sandbox the installed consent-form SDK, freshly reset.
void InstallConsentFormSandbox();
/// Resets the sandbox to a fresh process.
void ResetConsentFormSandbox();

}  // namespace sandbox
