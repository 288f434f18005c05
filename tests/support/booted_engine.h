#pragma once
// A booted engine on the shipped assets and a fresh data folder, shut down after the test.
#include <gtest/gtest.h>

#include "platform/backend/engine.h"
#include "support/frame_runs.h"
#include "support/temp_dir.h"

namespace testing_support {

class BootedEngine : public ::testing::Test {
 protected:
  static constexpr double kFrame = testing_support::kFrame;

  void SetUp() override {
    // A clean process state, whatever earlier tests of the binary left behind.
    platform::Engine::Shutdown();
    platform::EngineDef def;
    def.assetsDir = CATBOX_ASSETS_DIR;
    def.dataDir = data_.path();
    platform::Engine::Boot(def);
  }
  void TearDown() override { platform::Engine::Shutdown(); }

  /// Runs `count` frames of `dt` seconds.
  static void RunFrames(int count, double dt = kFrame) { testing_support::RunFrames(count, dt); }

 private:
  TempDir data_;
};

}  // namespace testing_support
