#pragma once
// Builds the play scene's runtime services from their authored description: the pool with its
// templates, the sound player with its audio source and the shared waits.
//
//   "pool":  { "object": name, "objects": [ { "key", "poolCnt", "item": template } ] }
//   "sound": { "object": name, "volume": 0..1, "items": [ { "key", "clip" } ] }
//   "delay": { "object": name }
//
// A template reads { "name", "tag", "layer", "position": [x, y, z], "scale": [x, y, z],
// "children": [templates], "parts": { part name: values } }. Templates are kept inactive under
// the pool's object, so neither they nor the copies made from them wake before a taker
// activates a copy. The components a template carries come from parts that the modules owning
// those components register by name.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/object.h"

namespace app {

/// Adds the components of one part to a template object from the part's authored values.
using TemplatePart =
    std::function<void(platform::GameObject& object, const nlohmann::json& values)>;

/// Makes the part `name` available to pool templates; registering a name again replaces it.
void RegisterTemplatePart(const std::string& name, TemplatePart build);

/// Builds the pool, sound and wait objects of `runtime`; must run inside a scene build scope so
/// that their fields are set before they wake. Malformed data is a ConfigError naming it.
void AssembleRuntime(const nlohmann::json& runtime);

}  // namespace app
