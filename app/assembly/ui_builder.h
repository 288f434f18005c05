#pragma once
// Builds UI object trees from their authored JSON description. An element reads:
//   "name"        (required) the object's name
//   "active"      its own active flag (default true)
//   "rect"        UIRect: "anchor", "anchoredPosition", "sizeDelta" ([x, y]), "raycastTarget",
//                 "stretch" (fill the parent's rectangle)
//   "scale"       local scale [x, y, z] (default 1, 1, 1)
//   "image"       Image: "color" ([r, g, b, a]), "fillAmount", "sprite"
//   "text"        Text: "text", "fontSize", "color"
//   "button"      Button: "interactable"
//   "canvasGroup" CanvasGroup: "alpha", "blocksRaycasts"
//   "canvas"      true marks the element as a canvas (the root of a drawn UI tree)
//   "children"    the child elements, in drawing order
//   "animator"    Animator: "controller", the controller file, whose clips move elements below
// Every element gets a UIRect. Unless the rect says otherwise, only elements with an image or a
// button are seen by the pointer-over-UI test, so containers and labels let taps through to the
// play field. Other members are left for the caller (the HUD assembly reads its own).
#include <nlohmann/json.hpp>
#include <string>

#include "platform/object.h"

namespace app {

/// Makes the UI object tree of `node` under `parent` (at the root when null) and returns its root
/// object; malformed data is a ConfigError naming the element and member.
platform::GameObject& BuildUi(const nlohmann::json& node, platform::Transform* parent);

}  // namespace app
