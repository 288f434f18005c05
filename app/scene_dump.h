#pragma once
// The live scene as an object tree: every root object that holds a component somewhere below it,
// in the order its first component was made, each object with its name, its own active flag,
// tag (when not "Untagged"), world position, components (type, enabled and their main fields:
// collider trigger, rigidbody kind, rest and velocity, mesh and material, text, picture, and for
// boxes, coins and cats what the field dump shows of them) and children. Objects made without a
// component anywhere in their tree are not reached.
//
// Also the physics world's figures (bodies, awake bodies, contact points): counts of the present
// state, the same on every run of the same script.
#include <cstddef>
#include <nlohmann/json.hpp>

namespace app {

/// [root, ...] where a node is {"name", "active", "tag"?, "position", "components": [...],
/// "children"?: [...], "moreChildren"?: N}; an empty list before the engine runs. Each object
/// keeps its first `childrenKept` children, and says how many more it has.
nlohmann::ordered_json SceneDump(std::size_t childrenKept = static_cast<std::size_t>(-1));

/// {"bodies", "awake", "contacts"} of the physics world now.
nlohmann::ordered_json PhysicsDump();

}  // namespace app
