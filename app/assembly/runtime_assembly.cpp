/*
 * Creates the play scene's pool, sound and wait objects from JSON. For the pool, each entry's
 * template tree is built once under a switched-off holder, and the manager receives its key, a
 * pointer to it and a copy count. Sounds become keyed clips in a manager that shares its object
 * with the audio source.
 */
#include "app/assembly/runtime_assembly.h"

#include "game/runtime/delay_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/runtime/sound_manager.h"
#include "platform/audio.h"
#include "platform/json_reader.h"

namespace app {

using platform::ReadFloat;
using platform::Required;
using platform::RequiredArray;
using platform::RequiredInt;
using platform::RequiredString;

namespace {

using nlohmann::json;

void AssemblePool(const json& pool) {
  auto& obj = platform::GameObject::Create(RequiredString(pool, "object", "runtime pool"));
  auto& manager = obj.AddComponent<catbox::PoolManager>();
  auto& holder = platform::GameObject::Create("Templates", &obj.transform());
  // Switched off before the first template is built below it, so a template is inactive in the
  // hierarchy even while its own flag is still on.
  holder.SetActive(false);
  for (const json& entry : RequiredArray(pool, "objects", "runtime pool")) {
    const std::string key = RequiredString(entry, "key", "runtime pool entry");
    const std::string where = "runtime pool \"" + key + "\"";
    // Zero is accepted: the template is still built and listed under its key.
    const int count =
        RequiredInt(entry, "poolCnt", where, {.low = 0, .says = "a non-negative integer"});
    platform::GameObject& item =
        BuildObject(Required(entry, "item", where), &holder.transform(), where + " template");
    // Copies keep the template's own flag: born inactive, they wake first when a taker
    // activates them.
    item.SetActive(false);
    // Stores a pointer, so the template under the holder must live as long as the manager uses
    // this entry.
    manager.objects.push_back(catbox::PoolItem{key, &item, count});
  }
}

void AssembleSound(const json& sound) {
  auto& obj = platform::GameObject::Create(RequiredString(sound, "object", "runtime sound"));
  auto& source = obj.AddComponent<platform::AudioSource>();
  source.volume = ReadFloat(sound, "volume", source.volume, "runtime sound",
                            {.low = 0, .high = 1, .says = "a number 0..1"});
  auto& manager = obj.AddComponent<catbox::SoundManager>();
  for (const json& entry : RequiredArray(sound, "items", "runtime sound")) {
    const std::string key = RequiredString(entry, "key", "runtime sound entry");
    manager.items.push_back(catbox::SoundItem{
        key, platform::AudioClip{RequiredString(entry, "clip", "runtime sound \"" + key + "\"")}});
  }
}

}  // namespace

void AssembleRuntime(const nlohmann::json& runtime) {
  // Templates go through BuildObject, so the parts, tags and materials they name must be known
  // before this call.
  AssemblePool(Required(runtime, "pool", "runtime data"));
  AssembleSound(Required(runtime, "sound", "runtime data"));
  const json& delay = Required(runtime, "delay", "runtime data");
  platform::GameObject::Create(RequiredString(delay, "object", "runtime delay"))
      .AddComponent<catbox::DelayManager>();
}

}  // namespace app
