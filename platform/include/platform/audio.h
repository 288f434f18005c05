#pragma once
// Audio: clips by name, one-shots on an audio source, the master volume. What plays goes to the
// installed back end (the headless recorder, or SDL_mixer on the desktop).
#include <string>
#include <vector>

#include "platform/object.h"

namespace platform {

/// A sound clip, named after its resource.
struct AudioClip {
  std::string name;
};

/// Plays sounds; installed by the front end.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
};

/// One recorded playback of the headless back end.
struct PlayedSound {
  std::string clip;
  double time;
  float volume;
};

/// Records every playback with its game time.
class RecordingAudio : public AudioBackend {
 public:
  void PlayOneShot(const AudioClip& clip, float volume) override;
  std::vector<PlayedSound> played;
};

/// A component that plays clips; one-shots overlap instead of replacing each other.
class AudioSource : public Component {
 public:
  CATBOX_COMPONENT(AudioSource)
  float volume = 1.0f;
  void PlayOneShot(const AudioClip& clip);  ///< plays `clip` once at this source's volume
};

class AudioListener {
 public:
  static float volume();               ///< the master volume 0..1
  static void SetVolume(float v);      ///< sets the master volume
  static void SetBackend(AudioBackend* backend);  ///< where sounds go (null: nowhere)
  static AudioBackend* backend();
};

}  // namespace platform
