#pragma once
// One entry of the sound table: the key the game plays and the clip behind it.
#include <string>

#include "platform/audio.h"

namespace catbox {

struct SoundItem {
  std::string key;           ///< the sound key
  platform::AudioClip clip;  ///< the clip played for it
};

}  // namespace catbox
