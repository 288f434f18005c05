#include "app/assembly/runtime_assembly.h"

#include <limits>
#include <map>

#include "game/runtime/delay_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/runtime/sound_manager.h"
#include "platform/audio.h"
#include "platform/config_error.h"

namespace app {

namespace {

using nlohmann::json;

std::map<std::string, TemplatePart, std::less<>>& Parts() {
  static std::map<std::string, TemplatePart, std::less<>> parts;
  return parts;
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw platform::ConfigError("runtime " + where + ": " + what);
}

const json& Required(const json& obj, const char* key, const std::string& where) {
  if (!obj.is_object()) Fail(where, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) Fail(where, std::string("\"") + key + "\" is missing");
  return *it;
}

std::string RequiredString(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!v.is_string() || v.get<std::string>().empty())
    Fail(where, std::string("\"") + key + "\" must be a non-empty string");
  return v.get<std::string>();
}

const json& RequiredArray(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!v.is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
  return v;
}

platform::Vec3 ReadVec3(const json& obj, const char* key, platform::Vec3 fallback,
                        const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number())
    Fail(where, std::string("\"") + key + "\" must be an array of 3 numbers");
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

platform::GameObject& BuildTemplate(const json& node, platform::Transform* parent,
                                    const std::string& where) {
  const std::string name = RequiredString(node, "name", where);
  const std::string at = where + " \"" + name + "\"";
  platform::GameObject& obj = platform::GameObject::Create(name, parent);
  if (auto tag = node.find("tag"); tag != node.end()) {
    if (!tag->is_string()) Fail(at, "\"tag\" must be a string");
    obj.tag = tag->get<std::string>();
  }
  if (auto layer = node.find("layer"); layer != node.end()) {
    if (!layer->is_number_integer() || layer->get<int>() < 0 || layer->get<int>() > 31)
      Fail(at, "\"layer\" must be an integer 0..31");
    obj.layer = layer->get<int>();
  }
  obj.transform().localPosition = ReadVec3(node, "position", platform::Vec3(0.0f), at);
  obj.transform().localScale = ReadVec3(node, "scale", platform::Vec3(1.0f), at);
  if (auto parts = node.find("parts"); parts != node.end()) {
    if (!parts->is_object()) Fail(at, "\"parts\" must be an object");
    for (const auto& [part, values] : parts->items()) {
      auto found = Parts().find(part);
      if (found == Parts().end()) Fail(at, "part \"" + part + "\" is not known");
      found->second(obj, values);
    }
  }
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) Fail(at, "\"children\" must be an array");
    for (const json& child : *children) BuildTemplate(child, &obj.transform(), at);
  }
  return obj;
}

void AssemblePool(const json& pool) {
  auto& obj = platform::GameObject::Create(RequiredString(pool, "object", "pool"));
  auto& manager = obj.AddComponent<catbox::PoolManager>();
  auto& holder = platform::GameObject::Create("Templates", &obj.transform());
  holder.SetActive(false);
  for (const json& entry : RequiredArray(pool, "objects", "pool")) {
    const std::string key = RequiredString(entry, "key", "pool entry");
    const std::string where = "pool \"" + key + "\"";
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
  auto& obj = platform::GameObject::Create(RequiredString(sound, "object", "sound"));
  auto& source = obj.AddComponent<platform::AudioSource>();
  if (auto volume = sound.find("volume"); volume != sound.end()) {
    if (!volume->is_number() || volume->get<float>() < 0.0f || volume->get<float>() > 1.0f)
      Fail("sound", "\"volume\" must be a number 0..1");
    source.volume = volume->get<float>();
  }
  auto& manager = obj.AddComponent<catbox::SoundManager>();
  for (const json& entry : RequiredArray(sound, "items", "sound")) {
    const std::string key = RequiredString(entry, "key", "sound entry");
    manager.items.push_back(catbox::SoundItem{
        key, platform::AudioClip{RequiredString(entry, "clip", "sound \"" + key + "\"")}});
  }
}

}  // namespace

void RegisterTemplatePart(const std::string& name, TemplatePart build) {
  Parts()[name] = std::move(build);
}

void AssembleRuntime(const nlohmann::json& runtime) {
  AssemblePool(Required(runtime, "pool", "data"));
  AssembleSound(Required(runtime, "sound", "data"));
  const json& delay = Required(runtime, "delay", "data");
  platform::GameObject::Create(RequiredString(delay, "object", "delay"))
      .AddComponent<catbox::DelayManager>();
}

}  // namespace app
