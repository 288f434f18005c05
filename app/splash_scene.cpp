/*
 * Builds the splash scene from JSON and wires its parts together on the root object of its UI. The
 * UI tree comes first, because the logo and the canvas group are looked up in it. The scene
 * transfer, the splash and the fade animation are then added to the root in that order, each
 * handed pointers to the ones it needs. Missing pieces end the build through Fail.
 */
#include "app/splash_scene.h"

#include <string>

#include "app/assembly/state_assembly.h"
#include "app/assembly/ui_builder.h"
#include "app/splash_fade.h"
#include "platform/json_reader.h"
#include "platform/resources.h"
#include "services/core/async_scene_transfer.h"
#include "services/core/zelkit_splash.h"

namespace app {

using platform::Fail;
using platform::Required;
using platform::RequiredInt;
using platform::RequiredNumber;
using platform::RequiredString;

void BuildSplashScene() {
  AssembleSplash(platform::Resources::LoadAssetJson("scenes/splash.json"));
}

void AssembleSplash(const nlohmann::json& data) {
  // The data manager belongs to the first scene and outlives it: its first-launch start-up (the
  // "Try" event) runs while this scene's objects are created, before the analytics start.
  BuildDataManager(platform::Resources::LoadAssetJson("scenes/onPlay/state.json"));
  const std::string where = "splash scene";
  platform::GameObject& root = BuildUi(Required(data, "canvas", where), nullptr);
  const std::string logoPath = RequiredString(data, "logo", where);
  // Finds the logo by its object path, so this works only after BuildUi has created the tree.
  platform::GameObject* logo = platform::GameObject::Find(logoPath);
  platform::Image* logoImage = logo ? logo->GetComponent<platform::Image>() : nullptr;
  // The code below uses the pointer unchecked and so relies on Fail not returning.
  if (!logoImage) Fail(where + " logo", "no image at \"" + logoPath + "\"");
  platform::CanvasGroup* group = root.GetComponent<platform::CanvasGroup>();
  if (!group) Fail(where + " canvas", "the root has no \"canvasGroup\"");

  // Added before the splash, which stores its address.
  auto& transfer = root.AddComponent<Orvane::AsyncSceneTransfer>();
  transfer._targetSceneIndex = RequiredInt(data, "targetSceneIndex", where);

  auto& splash = root.AddComponent<Orvane::ZelkitSplash>();
  splash._sceneTransfer = &transfer;
  splash._canvasGroup = group;
  // The animator is the root itself, the object that receives the SplashFade component below.
  splash._fadeAnimator = &root;
  splash._logoImage = logoImage;

  // The longer `where` text lets an error in one of the three times name the fade section.
  const nlohmann::json& fade = Required(data, "fade", where);
  auto& animation = root.AddComponent<SplashFade>();
  animation.splash = &splash;
  animation.group = group;
  animation.fadeIn = static_cast<float>(RequiredNumber(fade, "fadeIn", where + " fade"));
  animation.hold = static_cast<float>(RequiredNumber(fade, "hold", where + " fade"));
  animation.fadeOut = static_cast<float>(RequiredNumber(fade, "fadeOut", where + " fade"));
}

}  // namespace app
