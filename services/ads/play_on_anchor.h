#pragma once
// Marks where the audio ad's logo goes: put on a UI element, it links the logo to that element's
// rect as soon as the audio-ad wrapper exists (at once, or when the audio-ad SDK finishes its
// start) and then switches itself off for good. The engine removes no single component, so a
// finished anchor stays on its element, disabled.
#include "platform/object.h"
#include "platform/ui.h"

namespace Orvane {

class PlayOnAnchor : public platform::Component {
 public:
  CATBOX_COMPONENT(PlayOnAnchor)
  PlayOnAnchor() = default;
  PlayOnAnchor(const PlayOnAnchor& o) : Component(o), _anchor(o._anchor) {}

  int _anchor = 4;  ///< the audio-ad SDK's logo position value (set on the scene object)

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  /// True once the anchor has linked the logo (or given up) and switched itself off.
  bool finished() const { return _finished; }

 private:
  void OnSdkInitialized();
  void Finish();

  platform::UIRect* _rt = nullptr;
  platform::GameObject* _canvas = nullptr;
  bool _finished = false;
  platform::Subscription _sdkInitialized;
};

}  // namespace Orvane
