#include "app/scenes.h"

#include "app/assembly/economy_assembly.h"
#include "app/assembly/hud_assembly.h"
#include "app/assembly/runtime_assembly.h"
#include "app/assembly/state_assembly.h"
#include "app/services_test_scene.h"
#include "app/splash_scene.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace app {
namespace {

void BuildPlayScene() {
  const nlohmann::json& runtime = platform::Resources::LoadAssetJson("scenes/onPlay/runtime.json");
  const nlohmann::json& hud = platform::Resources::LoadAssetJson("scenes/onPlay/hud.json");
  const nlohmann::json& state = platform::Resources::LoadAssetJson("scenes/onPlay/state.json");
  const nlohmann::json& economy =
      platform::Resources::LoadAssetJson("scenes/onPlay/economy.json");
  RegisterEconomyParts();
  AssembleRuntime(runtime);
  AssembleHud(hud);
  AssembleState(state);
  AssembleEconomy(economy);
}

}  // namespace

void RegisterScenes() {
  platform::SceneManager::Register(kSplashScene, BuildSplashScene);
  platform::SceneManager::Register(kPlayScene, BuildPlayScene);
  platform::SceneManager::Register(kServicesTestScene, BuildServicesTestScene);
}

const char* FirstScene() { return kSplashScene; }

}  // namespace app
