/*
 * Sets up, advances and tears down the engine around one process-wide state. Boot restarts the
 * clock and the step count together and hands the definition's seed, folders and screen size to
 * the services. RunFrame then moves the clock on, catches up on the fixed steps that game time has
 * reached, and runs the per-frame callbacks.
 */
#include "platform/backend/engine.h"

#include <chrono>

#include "fixed_step_scope.h"
#include "navigation/navigation_world.h"
#include "physics/physics_world.h"
#include "platform/application.h"
#include "platform/backend/engine_backend.h"
#include "platform/camera.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/main_thread.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui_input.h"
#include "world.h"

namespace platform {

namespace {

struct EngineState {
  EngineDef def;
  bool booted = false;
  long fixedSteps = 0;                                // fixed steps run since boot
  std::chrono::steady_clock::duration physicsTime{};  // the physics steps of this frame
};

EngineState& S() {
  static EngineState state;
  return state;
}

// The schedule is counted in steps rather than summed, so it cannot drift from game time.
constexpr double kStepTolerance = 1e-9;

// One physics step: the physics world and its trigger callbacks run first, then the navigation
// crowd moves, then FixedUpdate.
void FixedStep() {
  FixedStepScope scope;
  const auto physicsStart = std::chrono::steady_clock::now();
  PhysicsWorld::Step(Time::fixedDeltaTime());
  S().physicsTime += std::chrono::steady_clock::now() - physicsStart;
  NavigationWorld::Step(Time::fixedDeltaTime());
  World::RunFixedUpdate();
}

// Catches up with game time, so one frame may run no step or several. Were the step 0.02 s, a
// first frame ending at 0.05 s would run the steps due at 0.02 and 0.04 and leave 0.06 for later.
// The tolerance lets a step run when rounding leaves the clock a hair short of it.
void RunFixedSteps() {
  EngineState& s = S();
  while (static_cast<double>(s.fixedSteps + 1) * kFixedStep <=
         Time::timeAsDouble() + kStepTolerance) {
    ++s.fixedSteps;
    FixedStep();
  }
}

}  // namespace

void Engine::Boot(const EngineDef& def) {
  EngineState& s = S();
  s.def = def;
  s.fixedSteps = 0;
  Time::Reset();
  Random::InitState(def.seed);
  Files::SetPersistentDataPath(def.dataDir);
  PlayerPrefs::Open(def.dataDir);
  Resources::SetRoot(def.assetsDir);
  Input::SetScreenSize(def.screenWidth, def.screenHeight);
  MainThread::MakeCurrent();
  s.booted = true;
}

void Engine::RunFrame(double realDt) {
  CATBOX_MAIN_THREAD_ONLY("Engine::RunFrame");
  World::FrameGuard frame;
  // Cleared once per frame because FixedStep adds to it; navigation and FixedUpdate are not timed.
  S().physicsTime = {};
  // Must precede RunFixedSteps, which compares its step count with this clock.
  Time::Advance(realDt);
  Input::BeginFrame();
  MainThread::RunPosted();
  RunFixedSteps();
  World::RunStarts();
  RunUiInput();
  World::RunUpdate();
  EngineBackend::TickRoutines(Time::timeAsDouble(), Time::realtimeSinceStartup());
  EngineBackend::TickTweens(Time::deltaTime());
  World::RunLateUpdate();
  if (Camera* camera = Camera::main()) camera->FollowActive(Time::deltaTime());
  frame.End();
  // Destruction and scene loads wait until the callbacks are over and the frame guard has ended.
  World::DestroyPending();
  EngineBackend::ProcessPendingLoads();
}

// The scene goes first, while the services its teardown may call still hold their state. Posted
// work is dropped, not run, and the definition stays readable through def().
void Engine::Shutdown() {
  World::DestroyScene(true);
  PhysicsWorld::Reset();
  NavigationWorld::Reset();
  Routines::StopEverything();
  Tweens::KillAll();
  Application::ClearStartupHooks();
  Application::Reset();
  SceneManager::ClearRegistry();
  UI::Reset();
  Input::Reset();
  PlayerPrefs::Close();
  Resources::ClearCache();
  MainThread::DropPosted();
  S().booted = false;
}

bool Engine::booted() { return S().booted; }

const EngineDef& Engine::def() { return S().def; }

double Engine::physicsSecondsLastFrame() {
  return std::chrono::duration<double>(S().physicsTime).count();
}

}  // namespace platform
