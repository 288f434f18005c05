#pragma once
// Runs the booted engine's frame loop by frame count, by time, or until a condition holds.
#include <gtest/gtest.h>

#include <functional>

#include "platform/backend/engine.h"
#include "platform/time.h"

namespace testing_support {

inline constexpr double kFrame = 1.0 / 60.0;

/// Runs `count` frames of `dt` seconds.
inline void RunFrames(int count, double dt = kFrame) {
  for (int i = 0; i < count; ++i) platform::Engine::RunFrame(dt);
}

/// Runs frames of 1/60 s for `seconds` of real time.
inline void RunFor(double seconds) {
  const double end = platform::Time::realtimeSinceStartup() + seconds - kFrame / 2;
  while (platform::Time::realtimeSinceStartup() < end) platform::Engine::RunFrame(kFrame);
}

/// Runs frames of 1/60 s until `done` holds; fails the test after `limit` seconds.
inline void RunUntil(const std::function<bool()>& done, double limit) {
  const double end = platform::Time::realtimeSinceStartup() + limit;
  while (!done()) {
    ASSERT_LT(platform::Time::realtimeSinceStartup(), end) << "condition never held";
    platform::Engine::RunFrame(kFrame);
  }
}

}  // namespace testing_support
