/*
 * Turns a JSON tree into live UI objects by depth-first recursion: each node makes its object
 * under the parent, gains the components its members ask for, then has its children built the same
 * way. BuildUi is the way in and works out the parent's path; Build lengthens that path by one
 * name per level and uses it to label errors. Reads pass the component's present value as the
 * default, so an omitted member keeps what the component started with.
 */
#include "app/assembly/ui_builder.h"

#include "platform/animation.h"
#include "platform/config_error.h"
#include "platform/json_reader.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace app {

using platform::Optional;
using platform::OptionalArray;
using platform::OptionalObject;
using platform::ReadBool;
using platform::ReadColor;
using platform::ReadFloat;
using platform::ReadString;
using platform::ReadVec2;
using platform::ReadVec3;
using platform::RequiredString;

namespace {

using nlohmann::json;

// Errors name the element by its would-be path, so a mistake is found in the layout file.
std::string Element(const std::string& path) { return "ui element \"" + path + "\""; }

// An empty parentPath marks a root element, whose path is then its bare name.
platform::GameObject& Build(const json& node, platform::Transform* parent,
                            const std::string& parentPath) {
  const std::string under = parentPath.empty() ? "(root)" : parentPath;
  // The name is checked by hand because the label for this element's other errors cannot be formed
  // until it is known. An empty name is refused like a missing one.
  const json* nameValue = Optional(node, "name");
  if (!nameValue || !nameValue->is_string() || nameValue->get<std::string>().empty())
    throw platform::ConfigError("ui element under \"" + under + "\" has no name");
  const std::string name = nameValue->get<std::string>();
  // With parentPath "Canvas/Top" and name "MoneyText" the path is "Canvas/Top/MoneyText".
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string where = Element(path);

  platform::GameObject& obj = platform::GameObject::Create(name, parent);
  // Inactive before any component is added, so hidden screens do not wake until shown.
  obj.SetActive(ReadBool(node, "active", true, where));

  obj.transform().SetLocalScale(ReadVec3(node, "scale", platform::Vec3(1.0f), where));

  // These sections are looked up before the rectangle is set up, since its raycast default depends
  // on whether an image or a button is present.
  const json* image = OptionalObject(node, "image", where);
  const json* text = OptionalObject(node, "text", where);
  const json* button = OptionalObject(node, "button", where);
  const json* group = OptionalObject(node, "canvasGroup", where);
  const bool canvas = ReadBool(node, "canvas", false, where);

  if (canvas) obj.AddComponent<platform::Canvas>();
  auto& rect = obj.AddComponent<platform::UIRect>();
  // Set before the rect section is read, so an authored "raycastTarget" replaces it: an image with
  // false there lets taps through.
  rect.raycastTarget = image != nullptr || button != nullptr;
  if (const json* r = OptionalObject(node, "rect", where)) {
    const std::string at = Element(path + " rect");
    rect.anchor = ReadVec2(*r, "anchor", rect.anchor, at);
    rect.anchoredPosition = ReadVec2(*r, "anchoredPosition", rect.anchoredPosition, at);
    rect.sizeDelta = ReadVec2(*r, "sizeDelta", rect.sizeDelta, at);
    rect.raycastTarget = ReadBool(*r, "raycastTarget", rect.raycastTarget, at);
    rect.stretch = ReadBool(*r, "stretch", rect.stretch, at);
  }
  if (image) {
    const std::string at = Element(path + " image");
    auto& c = obj.AddComponent<platform::Image>();
    c.color = ReadColor(*image, "color", c.color, at);
    c.fillAmount = ReadFloat(*image, "fillAmount", c.fillAmount, at);
    c.sprite = ReadString(*image, "sprite", c.sprite, at);
  }
  if (text) {
    const std::string at = Element(path + " text");
    auto& c = obj.AddComponent<platform::Text>();
    c.text = ReadString(*text, "text", c.text, at);
    c.fontSize = ReadFloat(*text, "fontSize", c.fontSize, at);
    c.color = ReadColor(*text, "color", c.color, at);
  }
  if (button) {
    auto& c = obj.AddComponent<platform::Button>();
    c.interactable = ReadBool(*button, "interactable", c.interactable, Element(path + " button"));
  }
  if (group) {
    const std::string at = Element(path + " canvasGroup");
    auto& c = obj.AddComponent<platform::CanvasGroup>();
    c.alpha = ReadFloat(*group, "alpha", c.alpha, at);
    c.blocksRaycasts = ReadBool(*group, "blocksRaycasts", c.blocksRaycasts, at);
  }
  if (const json* children = OptionalArray(node, "children", where)) {
    // Array order becomes child order, and each child gets this element's path as its parentPath.
    for (const json& child : *children) Build(child, &obj.transform(), path);
  }
  // After the children, since the controller's clips bind to elements below this one.
  if (const json* animator = OptionalObject(node, "animator", where))
    obj.AddComponent<platform::Animator>().SetController(
        RequiredString(*animator, "controller", Element(path + " animator")));
  return obj;
}

}  // namespace

platform::GameObject& BuildUi(const nlohmann::json& node, platform::Transform* parent) {
  // The path of an existing parent is taken from the scene, so errors show the full path even when
  // the tree hangs below an object built elsewhere.
  return Build(node, parent, parent ? parent->gameObject().Path() : std::string());
}

}  // namespace app
