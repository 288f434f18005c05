/*
 * Turns the HUD's JSON into live objects in passes over one canvas. The UI tree is built first,
 * then a second walk of the same JSON adds pulse and swing components to the finished elements.
 * After that the UIManager and the scene changer receive pointers to elements looked up by path,
 * so the canvas must be complete before either is assembled. JSON field names reach UIManager
 * members through a table of setter functions, and a wrong name, path or component type becomes a
 * ConfigError instead of a null pointer.
 */
#include "app/assembly/hud_assembly.h"

#include <string>
#include <utility>

#include "app/assembly/ui_builder.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/boing.h"
#include "game/hud/rotate.h"
#include "game/hud/ui_manager.h"
#include "game/runtime/scene_changer.h"
#include "platform/config_error.h"
#include "platform/json_reader.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace app {

using platform::Fail;
using platform::Optional;
using platform::ReadBool;
using platform::ReadVec3;
using platform::Required;
using platform::RequiredNumber;
using platform::RequiredString;

namespace {

using catbox::UIManager;
using nlohmann::json;
using platform::GameObject;

// Paths start at the canvas: "Canvas" itself or "Canvas/Top/MoneyText".
GameObject& Resolve(GameObject& canvas, const std::string& path) {
  const std::string& root = canvas.name();
  if (path == root) return canvas;
  // The slash test stops "CanvasB/Top" from matching a root named "Canvas", and the size test
  // refuses a bare "Canvas/". For "Canvas/Top/MoneyText" the root is 6 characters long, so
  // substr(7) passes "Top/MoneyText" to Find.
  if (path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    if (platform::Transform* found = canvas.transform().Find(path.substr(root.size() + 1)))
      return found->gameObject();
  }
  throw platform::ConfigError("hud path \"" + path + "\" does not exist");
}

// Has no general definition, so using ComponentAt with a type that lacks a specialization below
// fails to build instead of printing a wrong name.
template <class T>
const char* TypeName();
template <>
const char* TypeName<platform::Text>() {
  return "Text";
}
template <>
const char* TypeName<platform::Button>() {
  return "Button";
}
template <>
const char* TypeName<platform::CanvasGroup>() {
  return "CanvasGroup";
}
template <>
const char* TypeName<platform::UIRect>() {
  return "UIRect";
}

// The object is already resolved; `path` only words the error message.
template <class T>
T& ComponentAt(GameObject& obj, const std::string& path) {
  T* c = obj.GetComponent<T>();
  if (!c) throw platform::ConfigError("hud element \"" + path + "\" has no " + TypeName<T>());
  return *c;
}

using Setter = void (*)(UIManager&, GameObject&, const std::string&);

// The member pointer is a template argument, so each instantiation is an ordinary function that
// fits the Setter type and can sit in kFields.
template <auto Field>
void SetObject(UIManager& ui, GameObject& obj, const std::string&) {
  ui.*Field = &obj;
}

// T must match the type the field points to. A missing component throws before the assignment, so
// the field is never set to null here.
template <auto Field, class T>
void SetComponent(UIManager& ui, GameObject& obj, const std::string& path) {
  ui.*Field = &ComponentAt<T>(obj, path);
}

// Reuses a button component already on the element and adds one otherwise, so the other setters'
// "has no" error cannot arise here.
void SetAddCatButton(UIManager& ui, GameObject& obj, const std::string&) {
  catbox::AddCatButton* button = obj.GetComponent<catbox::AddCatButton>();
  ui.addCatButton = button ? button : &obj.AddComponent<catbox::AddCatButton>();
}

// The names the data may use under "uiManager", besides "object". A new UIManager field needs a
// row here, or FieldSetter rejects it as unknown.
const std::pair<const char*, Setter> kFields[] = {
    {"addCatButton", &SetAddCatButton},
    {"ui_Start", &SetObject<&UIManager::ui_Start>},
    {"ui_Ending", &SetObject<&UIManager::ui_Ending>},
    {"ui_Retry", &SetObject<&UIManager::ui_Retry>},
    {"ui_Closer", &SetObject<&UIManager::ui_Closer>},
    {"ui_Selector", &SetObject<&UIManager::ui_Selector>},
    {"ui_RVButton", &SetObject<&UIManager::ui_RVButton>},
    {"ui_ParkTutorial", &SetObject<&UIManager::ui_ParkTutorial>},
    {"ui_Top", &SetComponent<&UIManager::ui_Top, platform::CanvasGroup>},
    {"ui_Bottom", &SetComponent<&UIManager::ui_Bottom, platform::CanvasGroup>},
    {"text_StageLevel", &SetComponent<&UIManager::text_StageLevel, platform::Text>},
    {"text_CharacterCount", &SetComponent<&UIManager::text_CharacterCount, platform::Text>},
    {"text_AutoClicker", &SetComponent<&UIManager::text_AutoClicker, platform::Text>},
    {"btn_Start", &SetComponent<&UIManager::btn_Start, platform::Button>},
    {"btn_Next", &SetComponent<&UIManager::btn_Next, platform::Button>},
    {"btn_Retry", &SetComponent<&UIManager::btn_Retry, platform::Button>},
    {"btn_Fever", &SetComponent<&UIManager::btn_Fever, platform::Button>},
    {"fever_RVSign", &SetObject<&UIManager::fever_RVSign>},
};

Setter FieldSetter(const std::string& field) {
  for (const auto& [name, setter] : kFields)
    if (field == name) return setter;
  throw platform::ConfigError("hud uiManager has no field \"" + field + "\"");
}

void AssembleUiManager(const json& desc, GameObject& canvas) {
  auto& ui =
      GameObject::Create(RequiredString(desc, "object", "hud uiManager")).AddComponent<UIManager>();
  for (const auto& [field, value] : desc.items()) {
    // "object" names the UIManager's own object and was used above; without this skip it would be
    // looked up as a field and fail.
    if (field == "object") continue;
    Setter set = FieldSetter(field);
    // Tested by hand because get<std::string>() on another JSON type would throw the JSON
    // library's own error, which does not name the field.
    if (!value.is_string()) Fail("hud uiManager", "\"" + field + "\" must be a path");
    const std::string path = value.get<std::string>();
    set(ui, Resolve(canvas, path), path);
  }
}

void AssembleSceneChanger(const json& desc, GameObject& canvas) {
  auto& changer = GameObject::Create(RequiredString(desc, "object", "hud sceneChanger"))
                      .AddComponent<catbox::SceneChanger>();
  const std::string path = RequiredString(desc, "background", "hud sceneChanger");
  changer.background = &ComponentAt<platform::UIRect>(Resolve(canvas, path), path);
}

// Children were built in their authored order, so child i of the node is child i of the object.
void AddMotions(const json& node, GameObject& obj) {
  const std::string path = obj.Path();
  if (auto boing = node.find("boing"); boing != node.end()) {
    const std::string where = "hud element \"" + path + "\" boing";
    // The size has no default: its absence is named before its shape is read.
    Required(*boing, "boingSize", where);
    Required(*boing, "duration", where);
    const platform::Vec3 size = ReadVec3(*boing, "boingSize", platform::Vec3(1.0f), where);
    const double duration = RequiredNumber(
        *boing, "duration", where, {.low = 0, .says = "a positive number", .lowExcluded = true});
    // Both values are read before the component is added, so a malformed entry never leaves a
    // half-filled pulse on the element.
    auto& pulse = obj.AddComponent<catbox::Boing>();
    pulse.boingSize = size;
    pulse.duration = static_cast<float>(duration);
  }
  if (ReadBool(node, "rotate", false, "hud element \"" + path + "\""))
    obj.AddComponent<Orvane::Rotate>();
  if (const json* children = Optional(node, "children")) {
    // JSON and objects are paired by index alone: an extra object placed ahead of the authored
    // children would shift the motions onto the wrong elements.
    for (std::size_t i = 0; i < children->size(); ++i)
      AddMotions((*children)[i], obj.transform().GetChild(i)->gameObject());
  }
}

}  // namespace

void AssembleHud(const nlohmann::json& hud) {
  const json& layout = Required(hud, "canvas", "hud data");
  GameObject& canvas = BuildUi(layout, nullptr);
  AddMotions(layout, canvas);
  AssembleUiManager(Required(hud, "uiManager", "hud data"), canvas);
  AssembleSceneChanger(Required(hud, "sceneChanger", "hud data"), canvas);
}

}  // namespace app
