/*
 * Drives whole engine frames and checks what happens in them and in which order. Probes and
 * recorders append short strings to a journal, and the tests compare it with the exact sequence
 * they expect, so clearing it marks where the checked part begins. The cases cover the steps of
 * one frame, scaled clocks, startup hooks, pause and focus notices, and shutdown. The engine is
 * reached through static calls, so its state is shared and the fixture's set-up has to come before
 * each case.
 */
#include "platform/backend/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend/engine_backend.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "probe_components.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

using testing_support::BootedEngine;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

class EngineTest : public BootedEngine {
 protected:
  Journal log;  // outlives the objects, which go in TearDown
  // StepProbe writes here through a pointer, so it has to live as long as the probes do, like the
  // log.
  float fixedDelta = 0.0f;
};

// Notes the frame steps it sees; destroys its object from LateUpdate when asked.
class StepProbe : public Component {
 public:
  CATBOX_COMPONENT(StepProbe)
  StepProbe(Journal* journal, float* fixedDelta) : journal_(journal), fixedDelta_(fixedDelta) {}
  void FixedUpdate() override {
    // The delta is read inside the step because there it is the fixed step, 0.02, and not the
    // frame's own time.
    journal_->push_back("fixed");
    *fixedDelta_ = Time::deltaTime();
  }
  void Update() override { journal_->push_back("update"); }
  void LateUpdate() override {
    journal_->push_back("late");
    if (destroyInLateUpdate) GameObject::Destroy(gameObject());
  }
  void OnDestroy() override { journal_->push_back("destroyed"); }
  bool destroyInLateUpdate = false;

 private:
  Journal* journal_;
  float* fixedDelta_;
};

// The journal is held by reference across the suspensions, so it must outlive the routine; the
// frame count is copied into the coroutine. With 2 it suspends twice and then logs.
Routine NoteAfterFrames(int frames, Journal& journal) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  journal.push_back("routine");
}

TEST_F(EngineTest, OneFrameRunsItsStepsInOrder) {
  SceneManager::Register("next", [this] { log.push_back("built"); });
  StepProbe& probe = GameObject::Create("probe").AddComponent<StepProbe>(&log, &fixedDelta);
  Routines::Start(NoteAfterFrames(2, log));
  float value = 0.0f;
  Tweens::Value(&value, 0.0f, 1.0f, 0.02f, [&value](float v) { value = v; }).OnComplete([this] {
    log.push_back("tween");
  });
  // This frame uses up the first of the routine's two waits; its entries are dropped so that the
  // log holds exactly one frame.
  RunFrames(1);
  log.clear();

  probe.destroyInLateUpdate = true;
  // The load is only requested here: "built" comes last in the log, after the late update and the
  // destruction.
  SceneManager::LoadScene("next");
  RunFrames(1);  // 0.033 s: the first fixed step, the routine's second frame, the tween's end
  EXPECT_EQ(log, (Journal{"fixed", "update", "routine", "tween", "late", "destroyed", "built"}));
  EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
}

TEST_F(EngineTest, ClocksAndFixedStepsFollowTheTimeScale) {
  struct Case {
    float scale;
    double frameTime;
    int frames;
    double time;
    int fixedSteps;
  };
  // Fixed steps are scaled time divided by 0.02: 60 frames of 1/60 s at scale 0.5 make 0.5 s,
  // hence 25 steps. In the last case a frame of 0.1 s is longer than a step, so 10 frames must fit
  // 50 steps, about five in each.
  const Case cases[] = {
      {1.0f, 1.0 / 60.0, 60, 1.0, 50},
      {0.5f, 1.0 / 60.0, 60, 0.5, 25},
      {0.0f, 1.0 / 60.0, 60, 0.0, 0},
      {1.0f, 0.1, 10, 1.0, 50},
  };
  for (const Case& c : cases) {
    // The expected clocks and frame counts start from zero in each case, so the set-up runs again
    // inside the loop.
    SetUp();
    // Without this the "fixed" entries of the case before would be counted too.
    log.clear();
    GameObject::Create("probe").AddComponent<StepProbe>(&log, &fixedDelta);
    Engine::RunFrame(0.0);  // a frame without time, so the probe has started before any step
    Time::SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) Engine::RunFrame(c.frameTime);

    const std::string what = "scale " + std::to_string(c.scale);
    EXPECT_NEAR(Time::timeAsDouble(), c.time, 1e-9) << what;
    // Real time ignores the scale: at scale 0 it still reaches 1 s while game time stays at 0.
    EXPECT_NEAR(Time::realtimeSinceStartup(), c.frameTime * c.frames, 1e-9) << what;
    EXPECT_NEAR(Time::deltaTime(), c.frameTime * c.scale, 1e-7) << what;
    // The extra one is the frame without time, which is counted like the others.
    EXPECT_EQ(Time::frameCount(), c.frames + 1) << what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "fixed"), c.fixedSteps) << what;
  }
}

void FirstHook();
void SecondHook();
// The hooks are plain functions and can't capture a test's locals, so they write to a journal at
// namespace scope, which the test has to clear first.
Journal hookLog;
void LateHook() { hookLog.push_back("late"); }
void FirstHook() {
  hookLog.push_back("first");
  // Registers a hook of the kind that is being run at that moment; it still runs in the same pass,
  // after those already registered, which puts "late" at the end.
  Application::RegisterStartupHook(StartupHook::AfterFirstScene, &LateHook);
}
void SecondHook() { hookLog.push_back("second"); }
int codeLoadRuns = 0;
void CountCodeLoad() { ++codeLoadRuns; }

TEST_F(EngineTest, StartupHooksRunInRegistrationOrderPerKind) {
  hookLog.clear();
  Application::RegisterStartupHook(StartupHook::AfterFirstScene, &FirstHook);
  Application::RegisterStartupHook(StartupHook::AfterCodeLoad, &SecondHook);
  Application::RegisterStartupHook(StartupHook::AfterFirstScene, &SecondHook);
  platform::EngineBackend::RunStartupHooks(StartupHook::AfterCodeLoad);
  EXPECT_EQ(hookLog, (Journal{"second"}));
  platform::EngineBackend::RunStartupHooks(StartupHook::AfterFirstScene);
  EXPECT_EQ(hookLog, (Journal{"second", "first", "second", "late"}));
}

TEST_F(EngineTest, PauseAndFocusReachActiveEnabledComponents) {
  GameObject::Create("on").AddComponent<Recorder>(&log, "on");
  GameObject& off = GameObject::Create("off");
  off.AddComponent<Recorder>(&log, "off");
  off.SetActive(false);
  GameObject::Create("disabled").AddComponent<Recorder>(&log, "disabled").SetEnabled(false);
  // Drops whatever creating, deactivating and disabling the recorders logged, leaving just the
  // notices.
  log.clear();

  platform::EngineBackend::NotifyPause(true);
  EXPECT_TRUE(Application::isPaused());
  platform::EngineBackend::NotifyFocus(false);
  platform::EngineBackend::NotifyPause(false);
  EXPECT_FALSE(Application::isPaused());
  EXPECT_EQ(log, (Journal{"on.Pause", "on.Blur", "on.Resume"}));
}

TEST_F(EngineTest, ShutdownEndsEverythingIncludingKeptObjects) {
  codeLoadRuns = 0;
  SceneManager::Register("menu", [] {});
  platform::EngineBackend::LoadSceneNow("menu");
  GameObject& kept = GameObject::Create("kept");
  kept.AddComponent<Recorder>(&log, "kept");
  GameObject::DontDestroyOnLoad(kept);
  // A wait of 1000 frames and tweens of 5 s can't finish in the three frames below, so they are
  // still running when the shutdown comes.
  Routines::Start(NoteAfterFrames(1000, log));
  Tweens::Move(kept.transform(), {1, 0, 0}, 5.0f);
  float value = 0.0f;
  Tweens::Value(&value, 0.0f, 1.0f, 5.0f, [&value](float v) { value = v; });
  Application::RegisterStartupHook(StartupHook::AfterCodeLoad, &CountCodeLoad);
  platform::EngineBackend::NotifyPause(true);
  RunFrames(3);
  log.clear();

  Engine::Shutdown();
  EXPECT_FALSE(Engine::booted());
  // There is no "routine" entry: the shutdown drops the waiting routine without running it to its
  // end.
  EXPECT_EQ(log, (Journal{"kept.OnDisable", "kept.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("kept"), nullptr);
  EXPECT_EQ(Routines::RunningCount(), 0u);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_FALSE(Application::isPaused());
  platform::EngineBackend::RunStartupHooks(StartupHook::AfterCodeLoad);  // nothing left to run
  EXPECT_EQ(codeLoadRuns, 0);
}

}  // namespace
}  // namespace platform
