#pragma once
// One shared wait per fixed duration, awaited by the frequent timed routines so that no step
// makes a wait object of its own. A wait holds only its duration, so any number of routines may
// wait on the same one at once. The names read as the durations: `_dotSeven` is 0.7 s,
// `_dotHalf` 0.05 s, `_doubleDotOne` 0.01 s and `_dotFive` the half second.
#include "platform/object.h"
#include "platform/routine.h"

namespace catbox {

class DelayManager : public platform::Component {
 public:
  CATBOX_COMPONENT(DelayManager)

  static DelayManager* inst;

  platform::WaitForSeconds _deltaTime;  ///< the frame time when the component was created
  platform::WaitForSeconds _doubleDotOne{0.01f};
  platform::WaitForSeconds _dotHalf{0.05f};
  platform::WaitForSeconds _dotOne{0.1f};
  platform::WaitForSeconds _dotOneHalf{0.15f};
  platform::WaitForSeconds _dotTwo{0.2f};
  platform::WaitForSeconds _dotTwoHalf{0.25f};
  platform::WaitForSeconds _dotThree{0.3f};
  platform::WaitForSeconds _dotFive{0.5f};
  platform::WaitForSeconds _dotSeven{0.7f};
  platform::WaitForSeconds _dotEight{0.8f};
  platform::WaitForSeconds _one{1.0f};
  platform::WaitForSeconds _oneHalf{1.5f};
  platform::WaitForSeconds _two{2.0f};
  platform::WaitForSeconds _three{3.0f};
  platform::WaitForSeconds _five{5.0f};

  /// Becomes the instance and measures `_deltaTime` from the current frame time.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace catbox
