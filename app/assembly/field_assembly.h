#pragma once
// Builds the play field and the park from their authored description:
//
//   "tags":      [ tag names authored nodes may carry ]
//   "materials": [ { "name", "color": [r, g, b, a] } ]  the materials meshes name
//   "ground":    node  the floor under the field
//   "boxs":      { "object": name, "positions": [ [x, y, z] per stage ], "box": node }
//                one copy of the box node per position, named "Box01", "Box02", ...
//   "pointers":  { "object": name, "offset": [x, y, z] }  one drop point per box, at the box's
//                position plus the offset
//   "park":      { "node": node, "characters": path, "selectCat": path,
//                  "selectorInner": UI path, "getButton": UI path, "skipButton": UI path,
//                  "walkable": [paths], "navigation": { nav mesh settings } }
//                the park's tree; the node at "characters" holds the park cats, and the object
//                holding it has the wandering area's anchor as its second child; the selector's
//                two buttons take the cat and skip it; the tops of the walkable nodes' box
//                colliders make the nav mesh the park cats walk on
//
// Nodes are object trees (object_tree.h) whose field parts are listed in field_parts.h.
#include <nlohmann/json.hpp>

#include "game/state/game_manager.h"

namespace app {

/// Reads the tags and materials of `field` so that every later node may use them.
void PrepareField(const nlohmann::json& field);

/// Builds the ground, the boxes, the drop points and the park of `field` and wires them into
/// `game`; must run inside a scene build scope after the state was assembled. A missing path,
/// tag, layer or material is a ConfigError naming it.
void AssembleField(const nlohmann::json& field, catbox::GameManager& game);

}  // namespace app
