#include "app/assembly/runtime_assembly.h"

#include <limits>
#include <map>

#include "app/assembly/authored_json.h"
#include "game/runtime/delay_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/runtime/sound_manager.h"
#include "platform/audio.h"

namespace app {

namespace {

using nlohmann::json;

std::map<std::string, TemplatePart, std::less<>>& Parts() {
  static std::map<std::string, TemplatePart, std::less<>> parts;
  return parts;
}

platform::GameObject& BuildTemplate(const json& node, platform::Transform* parent,
                                    const std::string& where) {
  const std::string name = RequiredString(node, "name", where);
  const std::string at = where + " \"" + name + "\"";
  platform::GameObject& obj = platform::GameObject::Create(name, parent);
  obj.tag = ReadString(node, "tag", obj.tag, at);
  if (const json* layer = Optional(node, "layer")) {
    if (!layer->is_number_integer() || layer->get<int>() < 0 || layer->get<int>() > 31)
      Fail(at, "\"layer\" must be an integer 0..31");
    obj.layer = layer->get<int>();
  }
  obj.transform().localPosition = ReadVec3(node, "position", platform::Vec3(0.0f), at);
  obj.transform().localScale = ReadVec3(node, "scale", platform::Vec3(1.0f), at);
  if (const json* parts = OptionalObject(node, "parts", at)) {
    for (const auto& [part, values] : parts->items()) {
      auto found = Parts().find(part);
      if (found == Parts().end()) Fail(at, "part \"" + part + "\" is not known");
      found->second(obj, values);
    }
  }
  if (const json* children = OptionalArray(node, "children", at)) {
    for (const json& child : *children) BuildTemplate(child, &obj.transform(), at);
  }
  return obj;
}

void AssemblePool(const json& pool) {
  auto& obj = platform::GameObject::Create(RequiredString(pool, "object", "runtime pool"));
  auto& manager = obj.AddComponent<catbox::PoolManager>();
  auto& holder = platform::GameObject::Create("Templates", &obj.transform());
  holder.SetActive(false);
  for (const json& entry : RequiredArray(pool, "objects", "runtime pool")) {
    const std::string key = RequiredString(entry, "key", "runtime pool entry");
    const std::string where = "runtime pool \"" + key + "\"";
    const json& count = Required(entry, "poolCnt", where);
    if (!count.is_number_integer() || count.get<long long>() < 0 ||
        count.get<long long>() > std::numeric_limits<int>::max())
      Fail(where, "\"poolCnt\" must be a non-negative integer");
    platform::GameObject& item =
        BuildTemplate(Required(entry, "item", where), &holder.transform(), where + " template");
    // Copies keep the template's own flag: born inactive, they wake first when a taker
    // activates them.
    item.SetActive(false);
    manager.objects.push_back(catbox::PoolItem{key, &item, count.get<int>()});
  }
}

void AssembleSound(const json& sound) {
  auto& obj = platform::GameObject::Create(RequiredString(sound, "object", "runtime sound"));
  auto& source = obj.AddComponent<platform::AudioSource>();
  if (const json* volume = Optional(sound, "volume")) {
    if (!volume->is_number() || volume->get<float>() < 0.0f || volume->get<float>() > 1.0f)
      Fail("runtime sound", "\"volume\" must be a number 0..1");
    source.volume = volume->get<float>();
  }
  auto& manager = obj.AddComponent<catbox::SoundManager>();
  for (const json& entry : RequiredArray(sound, "items", "runtime sound")) {
    const std::string key = RequiredString(entry, "key", "runtime sound entry");
    manager.items.push_back(catbox::SoundItem{
        key, platform::AudioClip{RequiredString(entry, "clip", "runtime sound \"" + key + "\"")}});
  }
}

}  // namespace

void RegisterTemplatePart(const std::string& name, TemplatePart build) {
  Parts()[name] = std::move(build);
}

void AssembleRuntime(const nlohmann::json& runtime) {
  AssemblePool(Required(runtime, "pool", "runtime data"));
  AssembleSound(Required(runtime, "sound", "runtime data"));
  const json& delay = Required(runtime, "delay", "runtime data");
  platform::GameObject::Create(RequiredString(delay, "object", "runtime delay"))
      .AddComponent<catbox::DelayManager>();
}

}  // namespace app
