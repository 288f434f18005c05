#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

// The page's audio context is made here once; the page's handlers resume it on the player's
// first press, as browsers start it suspended.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(int, catbox_audio_open, (), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  if (!Module.catboxAudio) Module.catboxAudio = { context: new Context(), clips: {} };
  return 1;
});
// clang-format on

// Decodes the file at `path` of the page's file system as clip `name`.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_audio_decode, (const char* name, const char* path), {
  const audio = Module.catboxAudio;
  const clip = UTF8ToString(name);
  const bytes = FS.readFile(UTF8ToString(path));
  audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
      .then((buffer) => { audio.clips[clip] = buffer; })
      .catch((e) => console.warn("catbox: cannot decode the clip " + clip + ": " + e));
});
// clang-format on

// At most `voices` one-shots sound at once, as on the desktop's mixer: one more is dropped, which
// also spares the browser the nodes of sounds no one could tell apart in a shower of coins.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_audio_play, (const char* name, float volume, int voices), {
  const audio = Module.catboxAudio;
  if (!audio || audio.context.state !== "running" || (audio.sounding || 0) >= voices) return;
  const buffer = audio.clips[UTF8ToString(name)];
  if (!buffer) return;
  const source = audio.context.createBufferSource();
  const gain = audio.context.createGain();
  source.buffer = buffer;
  gain.gain.value = volume;
  source.connect(gain).connect(audio.context.destination);
  audio.sounding = (audio.sounding || 0) + 1;
  source.onended = () => { audio.sounding -= 1; };
  source.start();
});
// clang-format on

namespace web {

namespace {
constexpr int kVoices = 16;  // the desktop mixer's channels
}  // namespace

int WebAudio::Open(const std::string& clipsDir) {
  if (!catbox_audio_open()) return 0;
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(clipsDir, ec)) {
    if (entry.path().extension() != ".wav") continue;
    catbox_audio_decode(entry.path().stem().c_str(), entry.path().c_str());
    ++count;
  }
  return count;
}

void WebAudio::PlayOneShot(const platform::AudioClip& clip, float volume) {
  RecordingAudio::PlayOneShot(clip, volume);
  catbox_audio_play(clip.name.c_str(), volume, kVoices);
}

}  // namespace web
