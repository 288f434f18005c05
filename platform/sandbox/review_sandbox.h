#pragma once
// A simulated in-app review SDK of the app store: a review flow request answers after a latency
// with a ticket or an error, and a launch with that ticket answers after the player has looked at
// the review card, or with an error. Every call and answer is recorded under "review"; answers
// come later through sandbox::After, on the main thread.
//
// [X] request -> ticket after a latency; scripted or drawn request errors with their codes
// [X] launch with a ticket -> done after a viewing time; scripted or drawn launch errors
// [X] a launch with a ticket this SDK never issued fails with InvalidRequest
// [X] never answering (the operations stay not done)
// [ ] the card's content and the rating are not simulated (the store never tells the app)
//
// Profile section "review" (every key optional):
//   "requestLatency"  seconds  request to answer (0.5)
//   "launchLatency"   seconds  launch to answer (2.0)
//   "requestError"    integer  error code of every request (0: none)
//   "launchError"     integer  error code of every launch (0: none)
//   "failureRate"     0..1     chance that a step fails with its step's error code (0)
//   "seed"            integer  seed of the failure generator (1)
//   "neverAnswer"     bool     requests and launches never finish (false)
#include <cstdint>
#include <optional>

#include "platform/review.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "review" may hold (described above).
inline constexpr ProfileMember kReviewProfile[] = {
    {"requestLatency", ProfileType::Seconds}, {"launchLatency", ProfileType::Seconds},
    {"requestError", ProfileType::Integer},   {"launchError", ProfileType::Integer},
    {"failureRate", ProfileType::Fraction},   {"seed", ProfileType::Seed},
    {"neverAnswer", ProfileType::Bool},
};

class ReviewSandbox final : public platform::ReviewSdk {
 public:
  /// The sandbox instance that InstallReviewSandbox installs.
  static ReviewSandbox& Instance();

  /// Scripts forgotten, pending answers dropped, counters at 0.
  void Reset();

  /// The next request fails with `code` (NoError clears the script).
  void FailNextRequest(platform::ReviewErrorCode code);
  /// The next launch fails with `code` (NoError clears the script).
  void FailNextLaunch(platform::ReviewErrorCode code);
  void SetNeverAnswer(bool never);  ///< requests and launches never finish

  int requests() const { return requests_; }  ///< review flows requested
  int launches() const { return launches_; }  ///< review flows launched

  std::unique_ptr<platform::ReviewManager> CreateManager() override;

  /// Answers `op` with the request's outcome after the latency (the manager only).
  void Request(const std::shared_ptr<platform::ReviewOperation>& op);
  /// Answers `op` with the launch's outcome after the latency (the manager only).
  void Launch(const std::shared_ptr<platform::ReviewOperation>& op, int ticket);

 private:
  platform::ReviewErrorCode Outcome(std::optional<platform::ReviewErrorCode>& scripted,
                                    const char* key, platform::ReviewErrorCode drawn);
  double NextUnit();

  std::uint64_t epoch_ = 0;
  std::uint64_t generator_ = 0;
  int requests_ = 0;
  int launches_ = 0;
  int lastTicket_ = 0;
  std::optional<platform::ReviewErrorCode> failRequest_, failLaunch_;
  std::optional<bool> neverAnswer_;
};

/// Makes the sandbox the installed review SDK, freshly reset.
void InstallReviewSandbox();
/// Resets the sandbox to a fresh process.
void ResetReviewSandbox();

}  // namespace sandbox
