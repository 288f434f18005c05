#pragma once
// The desktop audio back end: SDL_mixer one-shots of the WAV clips in the audio folder, each
// named after its file ("sfx_call.wav" plays clip "sfx_call"), at the volume the source asks
// (the master volume already applied).
//
// [X] one-shots overlap on 16 mixer channels; a clip with no file plays nothing
// [X] no sound device: falls back to SDL's dummy driver (silent), saying so in one line
// [X] what the sound libraries print on standard error while the device opens is kept off the
//     terminal and folded into that line (its first line and how many more)
// [ ] no music, no positional sound
#include <map>
#include <string>

#include "platform/audio.h"

struct Mix_Chunk;

namespace desktop {

class MixerAudio : public platform::AudioBackend {
 public:
  MixerAudio() = default;
  ~MixerAudio() override;  ///< closes the device and frees the clips
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  /// Opens the sound device (the dummy driver when there is none) and loads every WAV file of
  /// `clipsDir`; `note` gets one line on what was opened. False only when even the dummy
  /// driver fails.
  bool Open(const std::string& clipsDir, std::string& note);
  void Close();  ///< closes the device (nothing when not open)
  void PlayOneShot(const platform::AudioClip& clip, float volume) override;
  std::size_t clipCount() const { return clips_.size(); }  ///< clips loaded
  long playedCount() const { return played_; }             ///< one-shots started since Open

 private:
  std::map<std::string, Mix_Chunk*, std::less<>> clips_;
  bool open_ = false;
  long played_ = 0;
};

}  // namespace desktop
