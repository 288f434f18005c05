/*
 * Simulates the social SDK's start and app activation, recording each call and event through
 * SdkRecorder. A value scripted through a setter wins over the "social" profile section, which
 * wins over the built-in default. Init schedules its answer with After, and the epoch counter
 * links that answer to the run that asked for it, so Reset can drop answers still waiting.
 */
#include "platform/sandbox/social_sandbox.h"

#include <stdexcept>
#include <utility>

#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "social";

}  // namespace

SocialSandbox& SocialSandbox::Instance() {
  static SocialSandbox sandbox;
  return sandbox;
}

void SocialSandbox::Reset() {
  // Pending answers hold the old epoch and compare it on arrival, so this increment alone cancels
  // them.
  ++epoch_;
  initialized_ = false;
  activations_ = 0;
  initializes_.reset();
  throwOnInit_.reset();
  neverAnswer_.reset();
  initLatency_.reset();
}

void SocialSandbox::SetInitializes(bool succeeds) { initializes_ = succeeds; }
void SocialSandbox::SetThrowOnInit(bool throws) { throwOnInit_ = throws; }
void SocialSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }
void SocialSandbox::SetInitLatency(double seconds) { initLatency_ = seconds; }

void SocialSandbox::Init(std::function<void()> onInitialized) {
  SdkRecorder::Record(kSdk, "call", "init");
  if (throwOnInit_.value_or(SandboxProfile::Value<bool>(kSdk, "throwOnInit", false)))
    throw std::runtime_error("the social SDK is not set up: no application identifier");
  if (neverAnswer_.value_or(SandboxProfile::Value<bool>(kSdk, "neverAnswer", false))) return;
  const double latency =
      initLatency_ ? *initLatency_ : SandboxProfile::Value<double>(kSdk, "initLatency", 0.3);
  After(latency, [this, epoch = epoch_, onInitialized = std::move(onInitialized)] {
    if (epoch != epoch_) return;
    // Looked up when the answer arrives, so SetInitializes still counts after Init was called,
    // whereas the latency is fixed at the call.
    initialized_ = initializes_.value_or(SandboxProfile::Value<bool>(kSdk, "initializes", true));
    SdkRecorder::Record(kSdk, "event", "initialized", {{"success", initialized_}});
    // Runs after a failed start too, so the handler has to ask IsInitialized for the outcome.
    if (onInitialized) onInitialized();
  });
}

void SocialSandbox::ActivateApp() {
  SdkRecorder::Record(kSdk, "call", "activateApp", {{"initialized", initialized_}});
  if (initialized_) ++activations_;
}

void InstallSocialSandbox() {
  SocialSandbox::Instance().Reset();
  platform::InstallSocial(&SocialSandbox::Instance());
}

void ResetSocialSandbox() { SocialSandbox::Instance().Reset(); }

}  // namespace sandbox
