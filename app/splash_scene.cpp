#include "app/splash_scene.h"

#include <string>

#include "app/assembly/ui_builder.h"
#include "app/splash_fade.h"
#include "platform/config_error.h"
#include "platform/resources.h"
#include "services/core/async_scene_transfer.h"
#include "services/core/zelkit_splash.h"

namespace app {
namespace {

constexpr const char* kFile = "scenes/splash.json";

const nlohmann::json& Member(const nlohmann::json& j, const char* name, const char* context) {
  auto it = j.find(name);
  if (!j.is_object() || it == j.end())
    throw platform::ConfigError(std::string(kFile) + ": " + context + " has no \"" + name + "\"");
  return *it;
}

template <class T>
T Number(const nlohmann::json& j, const char* name, const char* context) {
  const nlohmann::json& v = Member(j, name, context);
  if (!v.is_number())
    throw platform::ConfigError(std::string(kFile) + ": " + context + " \"" + name +
                                "\" is not a number");
  return v.get<T>();
}

std::string Text(const nlohmann::json& j, const char* name, const char* context) {
  const nlohmann::json& v = Member(j, name, context);
  if (!v.is_string())
    throw platform::ConfigError(std::string(kFile) + ": " + context + " \"" + name +
                                "\" is not a text");
  return v.get<std::string>();
}

}  // namespace

void BuildSplashScene() {
  const nlohmann::json& data = platform::Resources::LoadAssetJson(kFile);
  platform::GameObject& root = BuildUi(Member(data, "canvas", "the scene"), nullptr);
  const std::string logoPath = Text(data, "logo", "the scene");
  platform::GameObject* logo = platform::GameObject::Find(logoPath);
  platform::Image* logoImage = logo ? logo->GetComponent<platform::Image>() : nullptr;
  if (!logoImage)
    throw platform::ConfigError(std::string(kFile) + ": no image at \"" + logoPath + "\"");
  platform::CanvasGroup* group = root.GetComponent<platform::CanvasGroup>();
  if (!group)
    throw platform::ConfigError(std::string(kFile) + ": the canvas root has no \"canvasGroup\"");

  auto& transfer = root.AddComponent<Orvane::AsyncSceneTransfer>();
  transfer._targetSceneIndex = Number<std::int32_t>(data, "targetSceneIndex", "the scene");

  auto& splash = root.AddComponent<Orvane::ZelkitSplash>();
  splash._sceneTransfer = &transfer;
  splash._canvasGroup = group;
  splash._fadeAnimator = &root;
  splash._logoImage = logoImage;

  const nlohmann::json& fade = Member(data, "fade", "the scene");
  auto& animation = root.AddComponent<SplashFade>();
  animation.splash = &splash;
  animation.group = group;
  animation.fadeIn = Number<float>(fade, "fadeIn", "\"fade\"");
  animation.hold = Number<float>(fade, "hold", "\"fade\"");
  animation.fadeOut = Number<float>(fade, "fadeOut", "\"fade\"");
}

}  // namespace app
