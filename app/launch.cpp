#include "app/launch.h"

#include "app/scenes.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace app {

void Launch(const LaunchDef& def) {
  platform::EngineDef engine;
  engine.assetsDir = def.assetsDir;
  engine.dataDir = def.dataDir;
  engine.seed = def.seed;
  platform::Engine::Boot(engine);

  RegisterScenes();
  platform::Application::RunStartupHooks(platform::StartupHook::AfterCodeLoad);
  platform::SceneManager::LoadSceneNow(FirstScene());
  platform::Application::RunStartupHooks(platform::StartupHook::AfterFirstScene);
}

void EndLaunch() { platform::Engine::Shutdown(); }

}  // namespace app
