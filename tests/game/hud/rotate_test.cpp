#include "game/hud/rotate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/backend/engine_backend.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "support/booted_engine.h"

namespace {

using platform::GameObject;

class RotateTest : public testing_support::BootedEngine {
 protected:
  // The swinging object sits under a tilted parent: the swing is a world rotation all the same.
  void SetUp() override {
    BootedEngine::SetUp();
    platform::SceneManager::Register("Swing", [this] {
      GameObject& parent = GameObject::Create("Tilted");
      parent.transform().SetLocalRotation(
          platform::EulerDegrees(platform::Vec3(45.0f, 0.0f, 0.0f)));
      swing_ = &GameObject::Create("Swing", &parent.transform()).AddComponent<Orvane::Rotate>();
    });
    platform::EngineBackend::LoadSceneNow("Swing");
  }

  // Degrees between the object's world rotation and a turn of `yaw` about the vertical axis.
  float DegreesFromYaw(float yaw) const {
    const platform::Quat want = platform::EulerDegrees(platform::Vec3(0.0f, yaw, 0.0f));
    const float dot = std::abs(glm::dot(swing_->transform().rotation(), want));
    return glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
  }

  Orvane::Rotate* swing_ = nullptr;
};

TEST_F(RotateTest, SwingsSixtyDegreesEachWayWithTheTimeSinceLoad) {
  struct Sample {
    int frame;  // frames of 1/60 s after the load
    float yaw;
  };
  const Sample turningPoints[] = {{1, 1.0f}, {94, 60.0f}, {283, -60.0f}};
  const Sample* next = turningPoints;
  for (int frame = 1; frame <= 300; ++frame) {
    RunFrames(1);
    const float t = static_cast<float>(frame * kFrame);
    ASSERT_LT(DegreesFromYaw(60.0f * std::sin(t)), 0.2f) << "at frame " << frame;
    if (next != std::end(turningPoints) && next->frame == frame) {
      EXPECT_LT(DegreesFromYaw(next->yaw), 0.2f) << "at frame " << frame;
      ++next;
    }
  }
}

}  // namespace
