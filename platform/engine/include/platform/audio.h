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

/// Records playbacks with their game time, at most `capacity` of them: when full, the oldest
/// quarter gives way (counted in `dropped`), so a long run keeps only its recent sounds.
class RecordingAudio : public AudioBackend {
 public:
  explicit RecordingAudio(std::size_t capacity = 4096) { SetCapacity(capacity); }
  void PlayOneShot(const AudioClip& clip, float volume) override;
  /// Keeps at most `capacity` playbacks (at least 4); the oldest beyond it give way at once.
  void SetCapacity(std::size_t capacity);
  std::size_t capacity() const { return capacity_; }
  std::vector<PlayedSound> played;  ///< the kept playbacks, oldest first
  std::size_t dropped = 0;          ///< playbacks that gave way since `dropped` was last reset

 private:
  std::size_t capacity_ = 0;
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
  static float volume();                          ///< the master volume 0..1
  static void SetVolume(float v);                 ///< sets the master volume
  static void SetBackend(AudioBackend* backend);  ///< where sounds go (null: nowhere)
  static AudioBackend* backend();
};

}  // namespace platform
