#include "game/hud/boing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "support/booted_engine.h"

namespace {

using catbox::Boing;
using platform::GameObject;

class BoingTest : public testing_support::BootedEngine {
 protected:
  // An element pulsing up to twice its size, half a second each way.
  Boing& Build() {
    platform::SceneBuildScope scope;
    auto& boing = GameObject::Create("Pulse").AddComponent<Boing>();
    boing.boingSize = platform::Vec3(2.0f, 2.0f, 1.0f);
    boing.duration = 0.5f;
    return boing;
  }

  // The element's x scale after each of `frames` frames.
  static std::vector<float> Trace(const Boing& boing, int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      xs.push_back(boing.transform().localScale().x);
    }
    return xs;
  }

  static int Peaks(const std::vector<float>& xs) {
    int peaks = 0;
    for (std::size_t i = 1; i + 1 < xs.size(); ++i)
      if (xs[i] > xs[i - 1] && xs[i] >= xs[i + 1]) ++peaks;
    return peaks;
  }
};

TEST_F(BoingTest, PulsesBetweenItsSizeAndNormalForAsLongAsItLives) {
  Boing& boing = Build();
  const std::vector<float> xs = Trace(boing, 60 * 5);
  // Halfway up after a quarter second, linearly.
  EXPECT_NEAR(xs[14], 1.5f, 0.02f);
  float lowest = xs.front(), highest = xs.front();
  for (float x : xs) {
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_EQ(highest, 2.0f);
  EXPECT_EQ(lowest, 1.0f);
  // One pulse a second, give or take the frame each step takes to follow the last.
  EXPECT_GE(Peaks(xs), 4);
  EXPECT_LE(Peaks(xs), 5);
  EXPECT_EQ(boing.transform().localScale().z, 1.0f);
}

TEST_F(BoingTest, EnablingAgainRestartsThePulseWithoutAddingASecondOne) {
  Boing& boing = Build();
  RunFrames(10);
  boing.gameObject().SetActive(false);
  RunFrames(1);
  boing.gameObject().SetActive(true);
  RunFrames(60);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 1);
  const std::vector<float> xs = Trace(boing, 60 * 3);
  EXPECT_GE(Peaks(xs), 2);
  EXPECT_LE(Peaks(xs), 3);
}

}  // namespace
