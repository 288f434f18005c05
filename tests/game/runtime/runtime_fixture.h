#pragma once
// A booted engine on a fresh data folder, for tests that build small scenes of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine.h"

namespace catbox_test {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir_ = std::filesystem::temp_directory_path() /
               ("catbox-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    platform::EngineDef def;
    def.assetsDir = CATBOX_ASSETS_DIR;
    def.dataDir = dataDir_.string();
    platform::Engine::Boot(def);
  }

  void TearDown() override {
    platform::Engine::Shutdown();
    std::filesystem::remove_all(dataDir_);
  }

  /// Runs `count` frames of `dt` seconds.
  static void RunFrames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) platform::Engine::RunFrame(dt);
  }

 private:
  std::filesystem::path dataDir_;
};

}  // namespace catbox_test
