/*
 * Plays short WAV clips through SDL_mixer, keeping every loaded chunk in a map under its file's
 * stem. Open tries the real device, then the silent driver, and loads the clips only once a device
 * is open; PlayOneShot looks a clip up and starts it on a free channel. Close undoes all of this
 * in reverse and is also Open's first step, so opening again leaks nothing.
 */
#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) == 0) return true;
  // Balances the init above, so a failed try leaves no audio subsystem running and the next one
  // can choose another driver.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::Open(const std::string& clipsDir, std::string& note) {
  Close();
  if (OpenDevice()) {
    note = std::string("audio: ") + SDL_GetCurrentAudioDriver() + " driver";
  } else {
    // Copied before the second try, which may overwrite SDL's error text.
    const std::string why = SDL_GetError();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenDevice()) {
      note = "audio: no sound device (" + why + "), and the silent driver failed too";
      return false;
    }
    note = "audio: no sound device (" + why + "); playing silently";
  }
  open_ = true;
  Mix_AllocateChannels(16);
  std::error_code ec;
  // With `ec` a folder that cannot be opened gives an empty range instead of an exception: the
  // audio opens with 0 clips.
  for (const auto& entry : std::filesystem::directory_iterator(clipsDir, ec)) {
    if (entry.path().extension() != ".wav") continue;
    if (Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str()))
      clips_[entry.path().stem().string()] = chunk;
  }
  note += ", " + std::to_string(clips_.size()) + " clips";
  return true;
}

void MixerAudio::Close() {
  if (!open_) return;
  // Channels must stop before their chunks are freed, as a playing channel still reads its chunk.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_) Mix_FreeChunk(chunk);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

void MixerAudio::PlayOneShot(const platform::AudioClip& clip, float volume) {
  if (!open_ || volume <= 0.0f) return;
  const auto it = clips_.find(clip.name);
  if (it == clips_.end()) return;
  const int channel = Mix_PlayChannel(-1, it->second, 0);
  if (channel < 0) return;  // every channel busy: the one-shot is dropped
  // The channel is known only after the clip has started, so its volume follows: 0.5 becomes 64 of
  // 128. Setting it each time also replaces what the channel's last clip left.
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  ++played_;
}

}  // namespace desktop
