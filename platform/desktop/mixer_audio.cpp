#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// The sound libraries under SDL (ALSA above all) print their own errors on standard error while a
// device is looked for: they are caught here and folded into the one line the game says.
class StderrCatch {
 public:
  StderrCatch() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) Restore();
  }
  ~StderrCatch() { Restore(); }
  StderrCatch(const StderrCatch&) = delete;
  StderrCatch& operator=(const StderrCatch&) = delete;

  /// Puts standard error back and returns what was written to it meanwhile.
  std::string Take() {
    std::fflush(stderr);
    std::string text;
    if (saved_ >= 0 && file_) {
      std::rewind(file_);
      char buffer[512];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
        if (text.size() < 64 * 1024) text.append(buffer, n);
    }
    Restore();
    return text;
  }

 private:
  void Restore() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }

  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// "; the sound library said: "<its first line>" and N more lines", or nothing when it was quiet.
std::string Said(const std::string& text) {
  std::string first;
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at && lines++ == 0) first = text.substr(at, std::min<std::size_t>(end - at, 200));
    at = end + 1;
  }
  if (lines == 0) return "";
  for (char& c : first)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return "; the sound library said: \"" + first + "\"" +
         (lines > 1 ? " and " + std::to_string(lines - 1) + " more lines" : std::string());
}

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
  StderrCatch noise;
  if (OpenDevice()) {
    note = std::string("audio: ") + SDL_GetCurrentAudioDriver() + " driver";
  } else {
    const std::string why = SDL_GetError();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenDevice()) {
      note = "audio: no sound device (" + why + "), and the silent driver failed too" +
             Said(noise.Take());
      return false;
    }
    note = "audio: no sound device (" + why + "); playing silently";
  }
  const std::string said = Said(noise.Take());
  open_ = true;
  Mix_AllocateChannels(16);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(clipsDir, ec)) {
    if (entry.path().extension() != ".wav") continue;
    if (Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str()))
      clips_[entry.path().stem().string()] = chunk;
  }
  note += ", " + std::to_string(clips_.size()) + " clips" + said;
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
