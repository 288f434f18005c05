#pragma once
// The splash screen: keeps the scene transfer alive across the load it starts, and lets the held
// scene activate when its fade animation says so. The animation's events call OnFadeComplete and
// DestroyCanvas; the three animation references are the scene's own and the code leaves them be.
#include "platform/object.h"
#include "platform/ui.h"
#include "services/core/async_scene_transfer.h"

namespace Orvane {

class ZelkitSplash : public platform::Component {
 public:
  CATBOX_COMPONENT(ZelkitSplash)

  AsyncSceneTransfer* _sceneTransfer = nullptr;
  platform::CanvasGroup* _canvasGroup = nullptr;
  platform::GameObject* _fadeAnimator = nullptr;  ///< the object whose animation fades the splash
  platform::Image* _logoImage = nullptr;

  /// Marks the scene transfer's object to survive scene loads.
  void Awake() override;
  /// Lets the held scene activate (the fade animation's end).
  void OnFadeComplete();
  /// Destroys the scene transfer's object and releases assets nothing refers to.
  void DestroyCanvas();

  void RemapReferences(const platform::ReferenceMap& map) override;
};

}  // namespace Orvane
