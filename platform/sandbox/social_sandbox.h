#pragma once
// A simulated social SDK: a start that answers after a latency, successfully or not, and the
// app-activation event. Every call and event is recorded under "social"; answers come later
// through sandbox::After, on the main thread.
//
// [X] start -> initialised after a latency (or not, from the profile), completion handler run
// [X] a start that throws inside the call (a broken SDK set-up)
// [X] the app-activation event, recorded with whether the SDK had started
// [X] never answering
// [ ] no login, sharing or hide-app handling
//
// Profile section "social" (every key optional):
//   "initializes"  bool     the start succeeds (true)
//   "initLatency"  seconds  start to completion (0.3)
//   "throwOnInit"  bool     the start throws (false)
//   "neverAnswer"  bool     the start never completes (false)
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/sandbox/profile_schema.h"
#include "platform/social.h"

namespace sandbox {

/// The members the profile section "social" may hold (described above).
inline constexpr ProfileMember kSocialProfile[] = {
    {"initializes", ProfileType::Bool},
    {"initLatency", ProfileType::Seconds},
    {"throwOnInit", ProfileType::Bool},
    {"neverAnswer", ProfileType::Bool},
};

class SocialSandbox final : public platform::SocialSdk {
 public:
  /// The sandbox instance that InstallSocialSandbox installs.
  static SocialSandbox& Instance();

  /// Not started, scripts forgotten, pending answers dropped.
  void Reset();

  void SetInitializes(bool succeeds);               ///< the start succeeds
  void SetThrowOnInit(bool throws);                 ///< the start throws
  void SetNeverAnswer(bool never);                  ///< the start never completes
  void SetInitLatency(double seconds);              ///< start to completion
  int activations() const { return activations_; }  ///< app-activation events sent

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitialized) override;
  void ActivateApp() override;

 private:
  std::uint64_t epoch_ = 0;
  bool initialized_ = false;
  int activations_ = 0;
  std::optional<bool> initializes_, throwOnInit_, neverAnswer_;
  std::optional<double> initLatency_;
};

/// Makes the sandbox the installed social SDK, freshly reset.
void InstallSocialSandbox();
/// Resets the sandbox to a fresh process.
void ResetSocialSandbox();

}  // namespace sandbox
