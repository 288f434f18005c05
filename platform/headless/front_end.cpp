#include "platform/headless/front_end.h"

#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace headless {

FrontEnd::FrontEnd(const FrontEndDef& def) : frameDt_(def.frameDt), log_(def.keepLog, def.echoLog) {
  platform::AudioListener::SetBackend(&audio_);
  platform::Haptics::SetBackend(&haptics_);
  platform::Log::AddSink(&log_);
}

FrontEnd::~FrontEnd() {
  platform::Log::RemoveSink(&log_);
  if (platform::AudioListener::backend() == &audio_) platform::AudioListener::SetBackend(nullptr);
  if (platform::Haptics::backend() == &haptics_) platform::Haptics::SetBackend(nullptr);
}

void FrontEnd::RunFrame() { platform::Engine::RunFrame(frameDt_); }

void FrontEnd::RunFrames(long count) {
  for (long i = 0; i < count; ++i) RunFrame();
}

void FrontEnd::Tap(platform::Vec2 screenPoint) {
  platform::Input::InjectPointer(true, screenPoint);
  RunFrame();
  platform::Input::InjectPointer(false, screenPoint);
  // A button under the pointer takes the click on release, as the event system of a windowed
  // front end does; the field sees the same press through Input.
  platform::UI::ClickAt(screenPoint);
  RunFrame();
}

void FrontEnd::PressKey(std::string key) {
  platform::Input::InjectKey(std::move(key));
  RunFrame();
}

long FrontEnd::FramesFor(double seconds) const {
  if (!(seconds > 0.0)) return 0;
  return std::lround(seconds / frameDt_);
}

}  // namespace headless
