/*
 * Brings up the social SDK so that a standard exception from it ends as log lines and does not
 * reach the caller. An SDK that is already running gets only the activation event; otherwise the
 * completion callback sends it.
 */
#include "services/core/social_sdk_initializer.h"

#include <exception>

#include "platform/log.h"
#include "platform/social.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {
namespace {

constexpr const char* kFailed = "The social SDK failed to initialize";

}  // namespace

void SocialSdkInitializer::Initialize() {
  try {
    platform::SocialSdk& social = platform::Social();
    if (social.IsInitialized()) {
      social.ActivateApp();
      return;
    }
    social.Init([] { OnSocialSdkInitialized(); });
  } catch (const std::exception& e) {
    platform::Log::Exception(e.what());
    ZelkitLogger::Warn(kFailed);
  }
}

void SocialSdkInitializer::OnSocialSdkInitialized() {
  try {
    // Completion does not prove success, so the SDK's state is asked again before activating.
    platform::SocialSdk& social = platform::Social();
    if (social.IsInitialized())
      social.ActivateApp();
    else
      ZelkitLogger::Warn(kFailed);
  } catch (const std::exception& e) {
    platform::Log::Exception(e.what());
    ZelkitLogger::Warn(kFailed);
  }
}

}  // namespace Orvane
