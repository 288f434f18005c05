/*
 * Start checks the target index against the build's scene count, LoadSceneAsync keeps the returned
 * operation with activation held, and a later Transfer releases it.
 */
#include "services/core/async_scene_transfer.h"

#include <string>

#include "platform/log.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {

void AsyncSceneTransfer::Start() {
  if (_targetSceneIndex >= 0 &&
      _targetSceneIndex < platform::SceneManager::sceneCountInBuildSettings())
    LoadSceneAsync();
  else
    platform::Log::Exception("Invalid scene is selected!");
}

void AsyncSceneTransfer::LoadSceneAsync() {
  _asyncOp = platform::SceneManager::LoadSceneAsync(_targetSceneIndex);
  if (!_asyncOp) {
    ZelkitLogger::Warn("Failed to find scene index " + std::to_string(_targetSceneIndex));
    return;
  }
  _asyncOp->allowSceneActivation = false;
}

void AsyncSceneTransfer::Transfer() {
  // When no load was started, this does nothing and the current scene stays.
  if (_asyncOp) _asyncOp->allowSceneActivation = true;
}

}  // namespace Orvane
