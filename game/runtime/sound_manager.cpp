/*
 * Turns the `items` table into a map in Start and plays clips from that map. SFX depends on Start,
 * which fills both the map and `myAudio`; until then a key counts as unregistered.
 */
#include "game/runtime/sound_manager.h"

#include "platform/config_error.h"

namespace catbox {

SoundManager* SoundManager::inst = nullptr;

void SoundManager::Awake() {
  inst = this;
  platform::GameObject::DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  myAudio = gameObject().GetComponent<platform::AudioSource>();
  if (!myAudio)
    throw platform::ConfigError("SoundManager on \"" + gameObject().Path() +
                                "\" has no AudioSource on its object");
  // `emplace` keeps the existing entry and reports false for a repeated key, which is what the
  // check relies on.
  for (const SoundItem& item : items) {
    if (!sources.emplace(item.key, item.clip).second)
      throw platform::ConfigError("sound key \"" + item.key + "\" is registered twice");
  }
}

void SoundManager::OnDestroy() {
  if (inst == this) inst = nullptr;
}

void SoundManager::SFX(std::string_view key) {
  auto it = sources.find(key);
  if (it == sources.end())
    throw platform::ConfigError("sound key \"" + std::string(key) + "\" is not registered");
  myAudio->PlayOneShot(it->second);
}

}  // namespace catbox
