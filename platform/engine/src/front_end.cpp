/*
 * Drives the engine one frame at a time and offers scripted input on top of that. RunFrame takes
 * the time step, polls input, runs the engine, tells the listener and then presents; the other
 * drivers all go through it.
 */
#include "platform/backend/front_end.h"

#include <cmath>
#include <utility>

#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/log.h"

namespace platform {

void FrontEnd::RunFrame() {
  const double dt = NextFrameDt();
  PollInput();
  Engine::RunFrame(dt);
  if (InputListener* listener = EngineBackend::inputListener()) listener->FrameRan();
  Present();
}

void FrontEnd::RunFrames(long count) {
  for (long i = 0; i < count; ++i) RunFrame();
}

// Press and release get a frame each, so the engine runs once with the pointer down.
void FrontEnd::Tap(Vec2 screenPoint) {
  EngineBackend::InjectPointer(true, screenPoint);
  RunFrame();
  EngineBackend::InjectPointer(false, screenPoint);
  RunFrame();
}

void FrontEnd::PressKey(std::string key) {
  EngineBackend::InjectKey(std::move(key));
  RunFrame();
}

// Rounds to the nearest frame: at 0.02 s a frame, 0.05 s or more gives at least 2 and 0.005 s
// gives 0. The negated test also turns NaN into 0.
long FrontEnd::FramesFor(double seconds) const {
  if (!(seconds > 0.0)) return 0;
  return std::lround(seconds / frameDt());
}

void FrontEnd::Install(AudioBackend& audio, HapticsBackend& haptics, LogSink& sink) {
  AudioListener::SetBackend(&audio);
  Haptics::SetBackend(&haptics);
  Log::AddSink(&sink);
}

void FrontEnd::Uninstall(AudioBackend& audio, HapticsBackend& haptics, LogSink& sink) {
  Log::RemoveSink(&sink);
  if (AudioListener::backend() == &audio) AudioListener::SetBackend(nullptr);
  if (Haptics::backend() == &haptics) Haptics::SetBackend(nullptr);
}

}  // namespace platform
