/*
 * Computes the angle afresh from scene time each frame, so no error builds up; π/2 seconds gives
 * 60 degrees.
 */
#include "game/hud/rotate.h"

#include "platform/portable_math.h"
#include "platform/scene.h"

namespace Orvane {

namespace {
constexpr float kSwingDegrees = 60.0f;
}  // namespace

void Rotate::Update() {
  const float t = platform::SceneManager::timeSinceLevelLoad();
  transform().SetEulerAngles(platform::Vec3(0.0f, kSwingDegrees * platform::Sin(t), 0.0f));
}

}  // namespace Orvane
