#pragma once
// The splash screen's animation: the logo fades in and stays a moment, then the splash lets the
// loaded scene take over and fades out above it, and finally removes itself. Its two events are
// the splash's OnFadeComplete (when the hold ends) and DestroyCanvas (when the fade-out ends).
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "services/core/zelkit_splash.h"

namespace app {

class SplashFade : public platform::Component {
 public:
  CATBOX_COMPONENT(SplashFade)

  Orvane::ZelkitSplash* splash = nullptr;  ///< receives the animation's events
  platform::CanvasGroup* group = nullptr;  ///< the faded canvas
  float fadeIn = 0.0f;                     ///< seconds from transparent to opaque
  float hold = 0.0f;                       ///< seconds the logo stays fully shown
  float fadeOut = 0.0f;                    ///< seconds from opaque to transparent

  /// Starts the animation.
  void Start() override;
  void RemapReferences(const platform::ReferenceMap& map) override;

 private:
  platform::Routine Play();
};

}  // namespace app
