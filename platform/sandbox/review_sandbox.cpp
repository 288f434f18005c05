/*
 * Simulates the review SDK by deciding each answer when the call is made and delivering it later.
 * A manager creates the operation and hands it to the single ReviewSandbox, which records the
 * call, picks the result in Outcome and schedules the finish through After. Tickets issued by
 * Request are what Launch checks against, so a request has to succeed before a launch can. All
 * managers share that one state, and Reset both clears it and cuts off answers still waiting.
 */
#include "platform/sandbox/review_sandbox.h"

#include <memory>

#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "review";

// Holds no state of its own; the operation it returns is still unfinished, because After never
// answers inside the call.
class SandboxReviewManager final : public platform::ReviewManager {
 public:
  std::shared_ptr<platform::ReviewOperation> RequestReviewFlow() override {
    auto op = std::make_shared<platform::ReviewOperation>();
    ReviewSandbox::Instance().Request(op);
    return op;
  }
  std::shared_ptr<platform::ReviewOperation> LaunchReviewFlow(
      const platform::ReviewInfo& info) override {
    auto op = std::make_shared<platform::ReviewOperation>();
    ReviewSandbox::Instance().Launch(op, info.ticket);
    return op;
  }
};

}  // namespace

ReviewSandbox& ReviewSandbox::Instance() {
  static ReviewSandbox sandbox;
  return sandbox;
}

void ReviewSandbox::Reset() {
  // Each waiting answer carries the epoch of its call, so raising it makes older answers drop out
  // when they fire. The counter itself must not return to 0, or an old answer could match again.
  ++epoch_;
  // The seed is read only here, so a newly set profile changes the failure sequence at the next
  // Reset.
  generator_ = SandboxProfile::Value<std::uint64_t>(kSdk, "seed", 1);
  requests_ = launches_ = lastTicket_ = 0;
  failRequest_.reset();
  failLaunch_.reset();
  neverAnswer_.reset();
}

void ReviewSandbox::FailNextRequest(platform::ReviewErrorCode code) { failRequest_ = code; }
void ReviewSandbox::FailNextLaunch(platform::ReviewErrorCode code) { failLaunch_ = code; }
// Overrides the profile in both directions until Reset: false makes the SDK answer even if the
// profile says "neverAnswer".
void ReviewSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }

std::unique_ptr<platform::ReviewManager> ReviewSandbox::CreateManager() {
  SdkRecorder::Record(kSdk, "call", "CreateManager");
  return std::make_unique<SandboxReviewManager>();
}

// Advances the generator by one splitmix64 step and scales the top 53 bits by 2^-53, giving a
// value from 0 up to but not including 1.
double ReviewSandbox::NextUnit() {
  std::uint64_t z = (generator_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

platform::ReviewErrorCode ReviewSandbox::Outcome(std::optional<platform::ReviewErrorCode>& scripted,
                                                 const char* key, platform::ReviewErrorCode drawn) {
  // A scripted code wins over the profile and is used up by one call. NoError counts as a script
  // as well: it makes that one step succeed despite a fixed error or failure rate.
  if (scripted) {
    const platform::ReviewErrorCode code = *scripted;
    scripted.reset();
    return code;
  }
  const int fixed = SandboxProfile::Value<int>(kSdk, key, 0);
  if (fixed != 0) return static_cast<platform::ReviewErrorCode>(fixed);
  // The comparison is strict, so a rate of 0 never fails and a rate of 1 always does. A draw is
  // spent only when neither a script nor a fixed code has decided.
  if (NextUnit() < SandboxProfile::Value<double>(kSdk, "failureRate", 0.0)) return drawn;
  return platform::ReviewErrorCode::NoError;
}

void ReviewSandbox::Request(const std::shared_ptr<platform::ReviewOperation>& op) {
  ++requests_;
  SdkRecorder::Record(kSdk, "call", "RequestReviewFlow");
  // Leaves before Outcome, so a script stays pending and no draw or ticket is used.
  if (neverAnswer_.value_or(SandboxProfile::Value<bool>(kSdk, "neverAnswer", false))) return;
  const platform::ReviewErrorCode code =
      Outcome(failRequest_, "requestError", platform::ReviewErrorCode::ErrorRequestingFlow);
  // Tickets count up from 1 and are taken at the call, not at delivery; 0 marks a failed request.
  const int ticket = code == platform::ReviewErrorCode::NoError ? ++lastTicket_ : 0;
  // The waiting answer does not keep the operation alive: if the caller drops it, nothing is
  // finished and no event is recorded.
  std::weak_ptr<platform::ReviewOperation> weak = op;
  After(SandboxProfile::Value<double>(kSdk, "requestLatency", 0.5),
        [this, weak, code, ticket, epoch = epoch_] {
          auto o = weak.lock();
          if (!o || epoch != epoch_) return;
          SdkRecorder::Record(kSdk, "event", "RequestFinished",
                              {{"error", platform::ReviewErrorCodeName(code)}, {"ticket", ticket}});
          if (code == platform::ReviewErrorCode::NoError)
            o->Finish(code, platform::ReviewInfo{ticket});
          else
            o->Finish(code);
        });
}

void ReviewSandbox::Launch(const std::shared_ptr<platform::ReviewOperation>& op, int ticket) {
  ++launches_;
  SdkRecorder::Record(kSdk, "call", "LaunchReviewFlow", {{"ticket", ticket}});
  if (neverAnswer_.value_or(SandboxProfile::Value<bool>(kSdk, "neverAnswer", false))) return;
  platform::ReviewErrorCode code =
      Outcome(failLaunch_, "launchError", platform::ReviewErrorCode::ErrorLaunchingFlow);
  // Issued tickets are exactly 1 to lastTicket_: after two successful requests 1 and 2 pass, while
  // 0 and 3 fail. A ticket is not used up, so it may be launched again. An error already chosen by
  // Outcome is kept.
  if (code == platform::ReviewErrorCode::NoError && (ticket <= 0 || ticket > lastTicket_))
    code = platform::ReviewErrorCode::InvalidRequest;
  std::weak_ptr<platform::ReviewOperation> weak = op;
  After(SandboxProfile::Value<double>(kSdk, "launchLatency", 2.0),
        [this, weak, code, epoch = epoch_] {
          auto o = weak.lock();
          if (!o || epoch != epoch_) return;
          SdkRecorder::Record(kSdk, "event", "LaunchFinished",
                              {{"error", platform::ReviewErrorCodeName(code)}});
          o->Finish(code);
        });
}

void InstallReviewSandbox() {
  ReviewSandbox::Instance().Reset();
  platform::InstallReview(&ReviewSandbox::Instance());
}

void ResetReviewSandbox() { ReviewSandbox::Instance().Reset(); }

}  // namespace sandbox
