/*
 * Computes the angle from the scene clock instead of adding steps, so uneven frame times cannot
 * make it drift.
 */
#include "game/hud/rotate.h"

#include <cmath>

#include "platform/scene.h"

namespace Orvane {

namespace {
constexpr float kSwingDegrees = 60.0f;
}  // namespace

void Rotate::Update() {
  const float t = platform::SceneManager::timeSinceLevelLoad();
  transform().SetEulerAngles(platform::Vec3(0.0f, kSwingDegrees * std::sin(t), 0.0f));
}

}  // namespace Orvane
