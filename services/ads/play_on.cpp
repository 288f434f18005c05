#include "services/ads/play_on.h"

#include <string>

#include "services/core/zelkit_logger.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {

void PlayOn::Initialize() {}

bool PlayOn::IsReady() {
  ZelkitLogger::Info("PlayOn is not initialized");
  return false;
}

bool PlayOn::Show() {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  if (settings && settings->showPlayOnAfterInterstitial && settings->playOnInterstitialCount > 0) {
    ZelkitLogger::Warn("PlayOn is set to show after " +
                       std::to_string(settings->playOnInterstitialCount) +
                       ". Do you really want to manually show PlayOn?");
    return false;
  }
  ZelkitLogger::Info("PlayOn Ad Unit is not available yet");
  return false;
}

void PlayOn::Hide() { ZelkitLogger::Info("Hide PlayON"); }

void PlayOn::LinkLogoToRect(int, platform::UIRect*, platform::GameObject*) {
  const AdSettings* settings = ZelkitSettings::AdSettings();
  if (settings && settings->playOnPosition.useScreenPositioning)
    ZelkitLogger::Info("Using legacy PlayOn positioning! Do not use PlayOnAnchor");
}

}  // namespace Orvane
