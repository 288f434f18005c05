#pragma once
// The browser's audio back end: Web Audio one-shots of the WAV clips in the audio folder, each
// named after its file ("sfx_call.wav" plays clip "sfx_call"), at the volume the source asks.
// Every playback is also recorded as the headless back end records it, so a script's sound dump
// reads the same in the page as natively.
//
// [X] one-shots overlap, at most 16 at once as on the desktop (one more is dropped); a clip with
//     no file plays nothing
// [X] the browser keeps sound off until the player's first press or key, which resumes it
// [X] no Web Audio in the browser: silent, recorded all the same
// [ ] no music, no positional sound
#include <cstddef>
#include <string>

#include "platform/audio.h"

namespace web {

class WebAudio final : public platform::RecordingAudio {
 public:
  explicit WebAudio(std::size_t capacity) : RecordingAudio(capacity) {}
  /// Decodes every WAV file of `clipsDir` into the page's audio context; returns how many.
  int Open(const std::string& clipsDir);
  /// Records the playback and starts it at `volume` when its clip was decoded and fewer than 16
  /// one-shots sound.
  void PlayOneShot(const platform::AudioClip& clip, float volume) override;
};

}  // namespace web
