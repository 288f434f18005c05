/*
 * Publishes the component as `inst` and samples the frame time once in Awake, so `_deltaTime`
 * doesn't follow later frames.
 */
#include "game/runtime/delay_manager.h"

#include "platform/time.h"

namespace catbox {

DelayManager* DelayManager::inst = nullptr;

void DelayManager::Awake() {
  inst = this;
  _deltaTime = platform::WaitForSeconds{platform::Time::deltaTime()};
}

void DelayManager::OnDestroy() {
  if (inst == this) inst = nullptr;
}

}  // namespace catbox
