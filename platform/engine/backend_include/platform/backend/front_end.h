#pragma once
// The interface every front end implements: the clock, the input source, the audio and haptics
// back ends, the log sink and the render step at the end of a frame. The headless front end is one
// implementation, the desktop window another; app/ drives a run through this interface alone.
// Shared behaviour (click dispatch from pointer input) lives in the engine, not here.
#include <string>

#include "platform/audio.h"
#include "platform/backend/log_collector.h"
#include "platform/haptics.h"
#include "platform/math.h"

namespace platform {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  FrontEnd() = default;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  /// The clock: the seconds the next frame advances the engine's clocks by.
  virtual double NextFrameDt() = 0;
  /// The nominal frame duration, which turns a span of seconds into a count of frames.
  virtual double frameDt() const = 0;
  /// The input source: hands what the player did since the last frame to the engine.
  virtual void PollInput() = 0;
  virtual AudioBackend& audio() = 0;  ///< the audio back end sounds go to
  /// The haptics back end; it records every request for the haptics dump.
  virtual RecordingHaptics& haptics() = 0;
  virtual LogCollector& log() = 0;  ///< the log sink, whose entries the log dump takes
  /// The render step at the end of a frame (the headless front end draws nothing).
  virtual void Present() = 0;
  /// True once the player asked to leave (a closed window); a headless run never does.
  virtual bool quitRequested() const { return false; }
  /// Where the screen's pixel `screen` lands in the front end's own pixels (origin bottom-left):
  /// a window places the screen in its game area; headless, the screen is all there is.
  virtual Vec2 ScreenToWindow(Vec2 screen) const { return screen; }

  /// Runs one frame: reads the clock, polls input, runs the engine's frame, then presents.
  void RunFrame();
  void RunFrames(long count);  ///< runs `count` frames
  /// Presses the primary pointer at `screenPoint` for one frame and releases it the next; a
  /// button under the point takes the click on release (the engine's UI input step).
  void Tap(Vec2 screenPoint);
  void PressKey(std::string key);  ///< presses a key during the next frame (runs it)
  /// The number of whole frames of frameDt closest to `seconds` (never negative).
  long FramesFor(double seconds) const;

 protected:
  /// Makes `audio` and `haptics` the back ends and starts sending log entries to `sink`.
  static void Install(AudioBackend& audio, HapticsBackend& haptics, LogSink& sink);
  /// Undoes Install.
  static void Uninstall(AudioBackend& audio, HapticsBackend& haptics, LogSink& sink);
};

}  // namespace platform
