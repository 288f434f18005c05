/*
 * Pairs each scene name with a builder that takes no arguments; the play scene needs a small
 * wrapper because its assembly step takes the loaded scene data.
 */
#include "app/scenes.h"

#include "app/assembly/play_scene.h"
#include "app/services_test_scene.h"
#include "app/splash_scene.h"
#include "platform/scene.h"

namespace app {
namespace {

void BuildPlayScene() { AssemblePlayScene(LoadPlaySceneData()); }

}  // namespace

void RegisterScenes() {
  platform::SceneManager::Register(kSplashScene, BuildSplashScene);
  platform::SceneManager::Register(kPlayScene, BuildPlayScene);
  platform::SceneManager::Register(kServicesTestScene, BuildServicesTestScene);
}

const char* FirstScene() { return kSplashScene; }

}  // namespace app
