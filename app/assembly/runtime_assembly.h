#pragma once
// Builds the play scene's runtime services from their authored description: the pool with its
// templates, the sound player with its audio source and the shared waits.
//
//   "pool":  { "object": name, "objects": [ { "key", "poolCnt", "item": template } ] }
//   "sound": { "object": name, "volume": 0..1, "items": [ { "key", "clip" } ] }
//   "delay": { "object": name }
//
// A template is an authored object tree (see object_tree.h). Templates are kept inactive under
// the pool's object, so neither they nor the copies made from them wake before a taker
// activates a copy. The components a template carries come from parts that the modules owning
// those components register by name.
#include <nlohmann/json.hpp>

#include "app/assembly/object_tree.h"

namespace app {

/// Builds the pool, sound and wait objects of `runtime`; must run inside a scene build scope so
/// that their fields are set before they wake. Malformed data is a ConfigError naming it.
void AssembleRuntime(const nlohmann::json& runtime);

}  // namespace app
