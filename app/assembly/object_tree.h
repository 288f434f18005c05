#pragma once
// Builds authored object trees: the pool templates and the field and park scenes share one node
// format.
//
//   { "name", "tag", "layer": name or index, "position", "rotation": [Euler degrees], "scale",
//     "active": bool,
//     "mesh": { "mesh": name, "material": name },
//     "collider": { "shapes": [ shape ], "trigger": bool, "friction", "restitution" },
//     "rigidbody": { "mass", "drag", "angularDrag", "useGravity", "kinematic" },
//     "animator": { "controller": path under the assets folder } (bound after the children),
//     "navAgent": { "speed", "acceleration", "stoppingDistance", "radius", "height" },
//     "parts": { part name: values }, "children": [ nodes ] }
//
// A shape is { "box": [x, y, z] } or { "sphere": r } or { "capsule": [r, h] } or
// { "cylinder": [r, h] }, with optional "center" and "rotation". Tags must be among the known
// tags, layers among the physics layers, materials among the known materials. Parts are the
// components that game modules register by name; they run in name order after the node's engine
// components exist, and either before its children are built (so a child's part may rely on its
// parent's) or after (so a part may refer to the node's descendants by path).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/json_reader.h"
#include "platform/material.h"
#include "platform/object.h"

namespace app {

/// Adds the components of one part to an object from the part's authored values.
using TemplatePart =
    std::function<void(platform::GameObject& object, const nlohmann::json& values)>;

/// When a part runs: before the node's children are built, or after.
enum class PartTime { BeforeChildren, AfterChildren };

/// Makes the part `name` available to authored nodes; registering a name again replaces it.
void RegisterTemplatePart(const std::string& name, TemplatePart build,
                          PartTime time = PartTime::BeforeChildren);

/// The tags authored nodes may carry ("Untagged" always).
void SetKnownTags(std::vector<std::string> tags);

/// Adds a material that mesh entries can name; a name given twice is a ConfigError.
void AddMaterial(platform::MaterialRef material);
/// The material named `name`; a ConfigError naming `where` when none has it.
platform::MaterialRef FindMaterial(const std::string& name, const std::string& where);
/// Forgets the known materials (the next scene build brings its own).
void ClearMaterials();

/// Keeps room for the node's "childCapacity" children on `transform`, when the node names one.
void ReadChildCapacity(const nlohmann::json& node, platform::Transform& transform,
                       const std::string& where);

/// Builds the node (and its children) under `parent`; `where` starts the error messages.
platform::GameObject& BuildObject(const nlohmann::json& node, platform::Transform* parent,
                                  const std::string& where);

/// The descendant of `root` at the "/"-separated `path`; a ConfigError naming `where` and the
/// path when there is none.
platform::GameObject& Descendant(const platform::GameObject& root, const std::string& path,
                                 const std::string& where);

/// The component T on the descendant at `path` (an empty path is `root` itself).
template <class T>
T& DescendantComponent(const platform::GameObject& root, const std::string& path, const char* type,
                       const std::string& where) {
  const platform::GameObject& object = path.empty() ? root : Descendant(root, path, where);
  T* component = object.GetComponent<T>();
  if (!component) platform::Fail(where, "\"" + object.Path() + "\" has no " + type);
  return *component;
}

}  // namespace app
