/*
 * Builds a scene from JSON: a canvas, a camera, a test script component on the canvas root, and
 * the listeners that connect buttons to that script's methods. The data names objects by path and
 * actions by string; paths are resolved with GameObject::Find and actions through two static
 * tables of member pointers. The canvas has to exist before the rest, because the script's
 * references, the button bindings, the anchor and the cross-promotion element are looked up by
 * path. A path or action that cannot be resolved goes to Fail with the place in the data.
 */
#include "app/services_test_scene.h"

#include <map>
#include <string>

#include "app/assembly/ui_builder.h"
#include "platform/camera.h"
#include "platform/json_reader.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/video.h"
#include "services/ads/play_on_anchor.h"
#include "services/engagement/cp_button.h"
#include "services/testscene/zelkit_test_script.h"

namespace app {

using platform::Fail;
using platform::ReadVec3;
using platform::Required;
using platform::RequiredArray;
using platform::RequiredInt;
using platform::RequiredString;
namespace {

using Orvane::ZelkitTestScript;
using Action = void (ZelkitTestScript::*)();
using StageAction = void (ZelkitTestScript::*)(int);

const std::map<std::string, Action>& Actions() {
  // Built on the first call and kept for the process, so iterators into it stay valid while
  // bindings are made. The keys are the strings the scene data must spell exactly.
  static const std::map<std::string, Action> actions = {
      {"Ads_InitializeAdsManager", &ZelkitTestScript::Ads_InitializeAdsManager},
      {"Ads_ShowIS", &ZelkitTestScript::Ads_ShowIS},
      {"Ads_ShowRV", &ZelkitTestScript::Ads_ShowRV},
      {"Ads_ShowBN", &ZelkitTestScript::Ads_ShowBN},
      {"Ads_HideBN", &ZelkitTestScript::Ads_HideBN},
      {"Ads_SetPlayOnPos", &ZelkitTestScript::Ads_SetPlayOnPos},
      {"Ads_ShowPlayOn", &ZelkitTestScript::Ads_ShowPlayOn},
      {"Ads_HidePlayOn", &ZelkitTestScript::Ads_HidePlayOn},
      {"Ads_DisableIS", &ZelkitTestScript::Ads_DisableIS},
      {"Ads_DisableRV", &ZelkitTestScript::Ads_DisableRV},
      {"Ads_DisableBN", &ZelkitTestScript::Ads_DisableBN},
      {"Show_MediationDebugger", &ZelkitTestScript::Show_MediationDebugger},
      {"Show_Review", &ZelkitTestScript::Show_Review},
  };
  return actions;
}

// Kept apart from Actions because these methods take the stage number, which gives them another
// member pointer type.
const std::map<std::string, StageAction>& StageActions() {
  static const std::map<std::string, StageAction> actions = {
      {"Events_TryStage", &ZelkitTestScript::Events_TryStage},
      {"Events_ClearStage", &ZelkitTestScript::Events_ClearStage},
  };
  return actions;
}

// The dereference relies on Fail not returning.
platform::GameObject& Element(const std::string& path, const std::string& where) {
  platform::GameObject* object = platform::GameObject::Find(path);
  if (!object) Fail(where, "no element at \"" + path + "\"");
  return *object;
}

// T decides what is looked for; kind is just the word the failure message uses for it, so the two
// must be kept in step by the caller.
template <class T>
T& ComponentAt(const std::string& path, const char* kind, const std::string& where) {
  T* component = Element(path, where).GetComponent<T>();
  if (!component) Fail(where, "the element \"" + path + "\" has no " + kind);
  return *component;
}

// Looks each action up in Actions first and in StageActions second, so a name present in both
// would bind without a stage.
void BindButtons(const nlohmann::json& data, ZelkitTestScript& script, const std::string& where) {
  for (const nlohmann::json& entry : RequiredArray(data, "buttons", where)) {
    const std::string at = where + " button";
    const std::string path = RequiredString(entry, "button", at);
    const std::string action = RequiredString(entry, "action", at);
    auto& button = ComponentAt<platform::Button>(path, "button", at);
    if (auto it = Actions().find(action); it != Actions().end()) {
      // The listener copies the member pointer but holds the script by reference, so the script
      // must outlive the button's clicks.
      button.onClick.AddPersistentListener(
          platform::Delegate<>::From([&script, method = it->second] { (script.*method)(); }));
    } else if (auto st = StageActions().find(action); st != StageActions().end()) {
      // Read while the scene is built, so an entry without its stage fails here and not at the
      // first click; the number is then fixed in the listener.
      const int stage = RequiredInt(entry, "stage", at + " \"" + path + "\"");
      button.onClick.AddPersistentListener(platform::Delegate<>::From(
          [&script, method = st->second, stage] { (script.*method)(stage); }));
    } else {
      Fail(at + " \"" + path + "\"", "unknown action \"" + action + "\"");
    }
  }
}

}  // namespace

void BuildServicesTestScene() {
  const nlohmann::json& data = platform::Resources::LoadAssetJson("scenes/services_test.json");
  const std::string where = "services test scene";
  platform::GameObject& root = BuildUi(Required(data, "canvas", where), nullptr);

  const nlohmann::json& cameraData = Required(data, "camera", where);
  platform::GameObject& cameraObject =
      platform::GameObject::Create(RequiredString(cameraData, "name", where + " camera"));
  cameraObject.transform().SetLocalPosition(
      ReadVec3(cameraData, "position", platform::Vec3(0.0f), where + " camera"));
  cameraObject.AddComponent<platform::Camera>();

  // The script sits on the canvas root, and its fields are filled in below from paths in the data.
  auto& script = root.AddComponent<ZelkitTestScript>();
  script._bigBadCanvas = &Element(RequiredString(data, "bigBadCanvas", where), where);
  script._playonAdUnitAnchor = &ComponentAt<platform::UIRect>(
      RequiredString(data, "playOnAdUnitAnchor", where), "rect", where);
  const nlohmann::json& refs = Required(data, "references", where);
  const std::string at = where + " references";
  // Two steps: the key gives a path in the references object, and the path gives the button.
  auto button = [&](const char* key) {
    return &ComponentAt<platform::Button>(RequiredString(refs, key, at), "button", at);
  };
  script._initializeAdsManagerButton = button("initializeAdsManagerButton");
  script._showInterstitialButton = button("showInterstitialButton");
  script._showRewardedButton = button("showRewardedButton");
  script._showBannerButton = button("showBannerButton");
  script._hideBannerButton = button("hideBannerButton");
  BindButtons(data, script, where);

  const nlohmann::json& anchorData = Required(data, "playOnAnchor", where);
  auto& anchor = Element(RequiredString(anchorData, "element", where + " playOnAnchor"), where)
                     .AddComponent<Orvane::PlayOnAnchor>();
  // The position is stored as the plain integer of the data, with no range check here.
  anchor._anchor = RequiredInt(anchorData, "position", where + " playOnAnchor");

  const nlohmann::json& cpData = Required(data, "crossPromotion", where);
  platform::GameObject& cp =
      Element(RequiredString(cpData, "element", where + " crossPromotion"), where);
  cp.AddComponent<platform::VideoPlayer>();
  cp.AddComponent<Orvane::CPButton>();
}

}  // namespace app
