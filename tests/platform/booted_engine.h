#pragma once
// A booted engine on a fresh data folder, shut down after the test, plus a recording component
// that notes every lifecycle hook it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "temp_dir.h"

namespace testing_support {

class BootedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // A clean process state, whatever earlier tests of the binary left behind.
    platform::Engine::Shutdown();
    platform::EngineDef def;
    def.assetsDir = CATBOX_ASSETS_DIR;
    def.dataDir = data_.path();
    platform::Engine::Boot(def);
  }
  void TearDown() override { platform::Engine::Shutdown(); }

  /// Runs `count` frames of 1/60 s.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::RunFrame(1.0 / 60.0);
  }

 private:
  TempDir data_;
};

/// Notes "<id>.<Hook>" into a shared journal for every hook it receives.
class Recorder : public platform::Component {
 public:
  CATBOX_COMPONENT(Recorder)
  Recorder(std::vector<std::string>* journal, std::string id)
      : journal_(journal), id_(std::move(id)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

 private:
  void Note(const char* hook) { journal_->push_back(id_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string id_;
};

}  // namespace testing_support
