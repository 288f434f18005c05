#pragma once
// Plays short sound effects by key as one-shots on the audio source of its own object. Muting is
// the master volume's business, so the sound switch is not looked at here.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/runtime/sound_item.h"
#include "platform/audio.h"
#include "platform/object.h"

namespace catbox {

class SoundManager : public platform::Component {
 public:
  CATBOX_COMPONENT(SoundManager)

  static SoundManager* inst;

  platform::AudioSource* myAudio = nullptr;  ///< the audio source of this object, found at start
  std::vector<SoundItem> items;              ///< the sound table
  std::map<std::string, platform::AudioClip, std::less<>> sources;  ///< clips by key, from items

  void Awake() override;
  /// Finds the audio source and registers the table; a duplicate key is a ConfigError.
  void Start() override;
  void OnDestroy() override;

  /// Plays the clip of `key` once, over whatever already plays; an unknown key is a ConfigError.
  void SFX(std::string_view key);
};

}  // namespace catbox
