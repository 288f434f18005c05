#pragma once
// The field's components as parts of authored object trees (see object_tree.h):
//
//   "box":       { "delay": seconds, "model": path of the box's animator, "cats": [paths],
//                  "fevers": [paths of the fever animals' animators] }
//   "cat":       { "anim": path of the animator ("" = the cat itself), "model": [paths of the
//                  model parts], "nav": bool (a park cat walks) }
//   "catHand":   { "parent": path of the node caught coins ride on ("" = the hand itself) }
//   "coin":      { "key": pool key, "carriedLayer": the layer of a coin a hand carries } (the
//                  looks are the coin's children, in order; a loose coin keeps the node's layer)
//   "coinForce": { "force": [x, y, z] }
//   "collector", "cleaner": {} (markers of the zones; coins react to the zones' tags)
//   "rotater":   { "rotateValue": [Euler degrees], "duration": seconds }
#include "app/assembly/object_tree.h"

namespace app {

/// Registers the field's parts with the object-tree builder.
void RegisterFieldParts();

}  // namespace app
