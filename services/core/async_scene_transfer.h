#pragma once
// Loads the splash's target scene in the background and holds its activation until the splash
// lets it go.
#include <cstdint>

#include "platform/object.h"
#include "platform/scene.h"

namespace Orvane {

class AsyncSceneTransfer : public platform::Component {
 public:
  CATBOX_COMPONENT(AsyncSceneTransfer)

  std::int32_t _targetSceneIndex = 0;            ///< build index of the scene to load (authored)
  platform::AsyncOperation* _asyncOp = nullptr;  ///< the held load, none until loading starts

  /// Starts the held load when the target index is inside the build, else logs the exception.
  void Start() override;
  /// Starts loading the target scene with its activation held.
  void LoadSceneAsync();
  /// Lets the held load activate: the loaded scene then replaces the current one.
  void Transfer();
};

}  // namespace Orvane
