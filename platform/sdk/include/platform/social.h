#pragma once
// The social SDK kind: whether it has started, a start with a completion handler, and the
// app-activation event.
// Its pieces: this interface; the stand-in in platform/sdk/src/social.cpp; the sandbox in
// platform/sandbox/social_sandbox.*; the services wrapper in
// services/core/social_sdk_initializer.*.
#include <functional>

namespace platform {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  /// True once the SDK has started.
  virtual bool IsInitialized() const = 0;
  /// Starts the SDK; `onInitialized` runs once on the main thread when the start has ended
  /// (successfully or not: ask IsInitialized).
  virtual void Init(std::function<void()> onInitialized) = 0;
  /// Sends the app-activation event.
  virtual void ActivateApp() = 0;
};

/// The installed social SDK; when none is installed an inert one that never starts: its start
/// answers at once, still uninitialised.
SocialSdk& Social();
/// Installs the social SDK (null uninstalls).
void InstallSocial(SocialSdk* sdk);

}  // namespace platform
