/*
 * Sends one-shot sounds to the installed backend at source volume times master volume.
 * RecordingAudio keeps a bounded list of sounds instead of playing them.
 */
#include "platform/audio.h"

#include <algorithm>

#include "bounded_record.h"
#include "platform/time.h"

namespace platform {

namespace {

float masterVolume = 1.0f;
AudioBackend* installed = nullptr;

}  // namespace

void RecordingAudio::PlayOneShot(const AudioClip& clip, float volume) {
  // Must come before the push, or the list would exceed its capacity.
  MakeRoom(played, capacity_, dropped);
  played.push_back(PlayedSound{clip.name, Time::timeAsDouble(), volume});
}

void RecordingAudio::SetCapacity(std::size_t capacity) {
  capacity_ = Bound(played, capacity, dropped);
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
  // Without a backend the sound is silently skipped.
  if (installed) installed->PlayOneShot(clip, volume * masterVolume);
}

float AudioListener::volume() { return masterVolume; }

void AudioListener::SetVolume(float v) { masterVolume = std::clamp(v, 0.0f, 1.0f); }

// The pointer is not owned, so the backend must outlive its use here; null turns output off.
void AudioListener::SetBackend(AudioBackend* backend) { installed = backend; }

AudioBackend* AudioListener::backend() { return installed; }

}  // namespace platform
