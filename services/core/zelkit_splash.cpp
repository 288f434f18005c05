/*
 * Works entirely on the scene transfer: Awake protects its object from scene loads, OnFadeComplete
 * releases its held load, and DestroyCanvas has to come last because it destroys that object.
 */
#include "services/core/zelkit_splash.h"

#include "platform/application.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {

void ZelkitSplash::Awake() {
  if (!_sceneTransfer) {
    ZelkitLogger::Warn("ZelkitSplash has no scene transfer");
    return;
  }
  platform::GameObject::DontDestroyOnLoad(_sceneTransfer->gameObject());
}

void ZelkitSplash::OnFadeComplete() {
  // Does nothing when there is no transfer or it has no load operation.
  if (_sceneTransfer && _sceneTransfer->_asyncOp)
    _sceneTransfer->_asyncOp->allowSceneActivation = true;
}

void ZelkitSplash::DestroyCanvas() {
  if (_sceneTransfer) platform::GameObject::Destroy(_sceneTransfer->gameObject());
  platform::Application::UnloadUnusedAssets();
}

void ZelkitSplash::RemapReferences(const platform::ReferenceMap& map) {
  _sceneTransfer = map.MapAs(_sceneTransfer);
  _canvasGroup = map.MapAs(_canvasGroup);
  _fadeAnimator = _fadeAnimator ? map.Map(_fadeAnimator) : nullptr;
  _logoImage = map.MapAs(_logoImage);
}

}  // namespace Orvane
