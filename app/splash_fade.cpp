/*
 * Launches each fade without waiting on it and times the splash's events by waits on the same
 * durations; a null group or splash skips its own calls but not the waits.
 */
#include "app/splash_fade.h"

#include "platform/tween.h"

namespace app {

void SplashFade::Start() { StartRoutine(Play()); }

void SplashFade::RemapReferences(const platform::ReferenceMap& map) {
  splash = map.MapAs(splash);
  group = map.MapAs(group);
}

platform::Routine SplashFade::Play() {
  if (group) platform::Tweens::Fade(*group, 1.0f, fadeIn).SetEase(platform::Ease::Linear);
  co_await platform::WaitForSeconds{fadeIn + hold};
  if (splash) splash->OnFadeComplete();
  if (group) platform::Tweens::Fade(*group, 0.0f, fadeOut).SetEase(platform::Ease::Linear);
  co_await platform::WaitForSeconds{fadeOut};
  if (splash) splash->DestroyCanvas();
}

}  // namespace app
