#include "app/scenes.h"

#include "platform/resources.h"
#include "platform/scene.h"

namespace app {
namespace {

void BuildPlayScene() {
  platform::Resources::LoadAssetJson("scenes/onPlay/runtime.json");
  platform::Resources::LoadAssetJson("scenes/onPlay/hud.json");
  platform::Resources::LoadAssetJson("scenes/onPlay/state.json");
}

}  // namespace

void RegisterScenes() { platform::SceneManager::Register(kPlayScene, BuildPlayScene); }

const char* FirstScene() { return kPlayScene; }

}  // namespace app
