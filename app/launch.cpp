/*
 * Brings the game up in a fixed sequence and takes it down again within the same process. Launch
 * loads the sandbox profile, boots the engine, installs the SDKs and registers scenes and hooks,
 * then runs the hooks on either side of loading the first scene. EndLaunch resets what outlives a
 * scene.
 */
#include "app/launch.h"

#include "app/record/session_recorder.h"
#include "app/scenes.h"
#include "platform/application.h"
#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/scene.h"
#include "services/ads/skip_offset_workaround.h"
#include "services/analytics/event_tracker.h"
#include "services/core/services_state.h"
#include "services/core/zelkit.h"

namespace app {

void Launch(const LaunchDef& def) {
  if (SessionRecorder* recorder = SessionRecorder::active()) recorder->Launched();
  platform::EngineDef engine;
  engine.assetsDir = def.assetsDir;
  engine.dataDir = def.dataDir;
  engine.seed = def.seed;
  sandbox::LoadSandboxProfile(def.sdkProfile);
  platform::Engine::Boot(engine);
  sandbox::InstallSandboxSdks();

  // Scenes and hooks must be registered before the run calls at the end, which use them.
  RegisterScenes();
  // The two after-first-scene hooks do not depend on each other.
  platform::Application::RegisterStartupHook(platform::StartupHook::AfterFirstScene,
                                             &Orvane::Zelkit::AfterSceneLoad);
  platform::Application::RegisterStartupHook(platform::StartupHook::AfterFirstScene,
                                             &Orvane::EventTracker::AfterFirstScene);

  platform::Application::RegisterStartupHook(platform::StartupHook::AfterCodeLoad,
                                             &Orvane::SkipOffsetWorkaround::SetOffset);
  platform::EngineBackend::SetIdentifier(kBundleIdentifier);

  platform::EngineBackend::RunStartupHooks(platform::StartupHook::AfterCodeLoad);
  // An empty `def.scene` selects the game's first scene; the c_str() pointer stays valid because
  // `def` outlives the call.
  platform::EngineBackend::LoadSceneNow(def.scene.empty() ? FirstScene() : def.scene.c_str());
  platform::EngineBackend::RunStartupHooks(platform::StartupHook::AfterFirstScene);
}

// main.cpp calls this only while the engine is booted, including after a run that ended in an
// error.
void EndLaunch() {
  platform::Engine::Shutdown();
  Orvane::ResetServicesProcessState();
  sandbox::ResetSandboxSdks();
}

}  // namespace app
