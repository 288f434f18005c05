#include "app/assembly/ui_builder.h"

#include "platform/config_error.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace app {

namespace {

using nlohmann::json;

// The readers name the element by its would-be path, so a mistake is found in the layout file.
[[noreturn]] void Fail(const std::string& where, const std::string& member, const char* want) {
  throw platform::ConfigError("ui element \"" + where + "\": \"" + member + "\" must be " + want);
}

// `obj` is known to be an object.
const json* Member(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// A member that, when present, holds an object of settings.
const json* Section(const json& obj, const char* key, const std::string& where) {
  const json* v = Member(obj, key);
  if (v && !v->is_object()) Fail(where, key, "an object");
  return v;
}

float ReadFloat(const json& obj, const char* key, float fallback, const std::string& where) {
  const json* v = Member(obj, key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(where, key, "a number");
  return v->get<float>();
}

bool ReadBool(const json& obj, const char* key, bool fallback, const std::string& where) {
  const json* v = Member(obj, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where, key, "true or false");
  return v->get<bool>();
}

std::string ReadString(const json& obj, const char* key, const std::string& fallback,
                       const std::string& where) {
  const json* v = Member(obj, key);
  if (!v) return fallback;
  if (!v->is_string()) Fail(where, key, "a string");
  return v->get<std::string>();
}

// Reads an array of `n` numbers into `out`.
void ReadNumbers(const json& obj, const char* key, float* out, std::size_t n,
                 const std::string& where) {
  const json* v = Member(obj, key);
  if (!v) return;
  const std::string want = "an array of " + std::to_string(n) + " numbers";
  if (!v->is_array() || v->size() != n) Fail(where, key, want.c_str());
  for (std::size_t i = 0; i < n; ++i) {
    if (!(*v)[i].is_number()) Fail(where, key, want.c_str());
    out[i] = (*v)[i].get<float>();
  }
}

platform::Vec2 ReadVec2(const json& obj, const char* key, platform::Vec2 fallback,
                        const std::string& where) {
  float v[2] = {fallback.x, fallback.y};
  ReadNumbers(obj, key, v, 2, where);
  return {v[0], v[1]};
}

platform::Color ReadColor(const json& obj, const char* key, platform::Color fallback,
                          const std::string& where) {
  float v[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
  ReadNumbers(obj, key, v, 4, where);
  return {v[0], v[1], v[2], v[3]};
}

platform::GameObject& Build(const json& node, platform::Transform* parent,
                            const std::string& parentPath) {
  const std::string under = parentPath.empty() ? "(root)" : parentPath;
  const json* nameValue = node.is_object() ? Member(node, "name") : nullptr;
  if (!nameValue || !nameValue->is_string() || nameValue->get<std::string>().empty())
    throw platform::ConfigError("ui element under \"" + under + "\" has no name");
  const std::string name = nameValue->get<std::string>();
  const std::string where = parentPath.empty() ? name : parentPath + "/" + name;

  platform::GameObject& obj = platform::GameObject::Create(name, parent);
  // Inactive before any component is added, so hidden screens do not wake until shown.
  obj.SetActive(ReadBool(node, "active", true, where));

  float scale[3] = {1.0f, 1.0f, 1.0f};
  ReadNumbers(node, "scale", scale, 3, where);
  obj.transform().localScale = platform::Vec3(scale[0], scale[1], scale[2]);

  const json* image = Section(node, "image", where);
  const json* text = Section(node, "text", where);
  const json* button = Section(node, "button", where);
  const json* group = Section(node, "canvasGroup", where);

  auto& rect = obj.AddComponent<platform::UIRect>();
  rect.raycastTarget = image != nullptr || button != nullptr;
  if (const json* r = Section(node, "rect", where)) {
    const std::string at = where + " rect";
    rect.anchor = ReadVec2(*r, "anchor", rect.anchor, at);
    rect.anchoredPosition = ReadVec2(*r, "anchoredPosition", rect.anchoredPosition, at);
    rect.sizeDelta = ReadVec2(*r, "sizeDelta", rect.sizeDelta, at);
    rect.raycastTarget = ReadBool(*r, "raycastTarget", rect.raycastTarget, at);
  }
  if (image) {
    const std::string at = where + " image";
    auto& c = obj.AddComponent<platform::Image>();
    c.color = ReadColor(*image, "color", c.color, at);
    c.fillAmount = ReadFloat(*image, "fillAmount", c.fillAmount, at);
    c.sprite = ReadString(*image, "sprite", c.sprite, at);
  }
  if (text) {
    const std::string at = where + " text";
    auto& c = obj.AddComponent<platform::Text>();
    c.text = ReadString(*text, "text", c.text, at);
    c.fontSize = ReadFloat(*text, "fontSize", c.fontSize, at);
    c.color = ReadColor(*text, "color", c.color, at);
  }
  if (button) {
    auto& c = obj.AddComponent<platform::Button>();
    c.interactable = ReadBool(*button, "interactable", c.interactable, where + " button");
  }
  if (group) {
    const std::string at = where + " canvasGroup";
    auto& c = obj.AddComponent<platform::CanvasGroup>();
    c.alpha = ReadFloat(*group, "alpha", c.alpha, at);
    c.blocksRaycasts = ReadBool(*group, "blocksRaycasts", c.blocksRaycasts, at);
  }
  if (const json* children = Member(node, "children")) {
    if (!children->is_array()) Fail(where, "children", "an array");
    for (const json& child : *children) Build(child, &obj.transform(), where);
  }
  return obj;
}

}  // namespace

platform::GameObject& BuildUi(const nlohmann::json& node, platform::Transform* parent) {
  return Build(node, parent, parent ? parent->gameObject().Path() : std::string());
}

}  // namespace app
