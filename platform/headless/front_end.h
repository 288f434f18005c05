#pragma once
// The headless front end: the engine without a window. A virtual clock advances every frame by
// the same fixed duration, input is injected by the caller, sounds are recorded and the log goes
// to a collector, so a run with the same seed, data and commands repeats exactly.
//
// [X] fixed frame duration (1/60 s unless set), game and real-time clocks both virtual
// [X] injected pointer taps (down one frame, up the next, clicking a button under them) and keys
// [X] audio recorded with the game time of each playback
// [X] haptic requests recorded with their game time
// [X] log entries kept for dumps, optionally echoed to standard error
// [ ] no rendering: the UI model is hit-tested, never drawn
#include <cstdio>
#include <string>

#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/headless/log_collector.h"
#include "platform/math.h"

namespace headless {

/// How a headless front end runs.
struct FrontEndDef {
  double frameDt = 1.0 / 60.0;   ///< seconds each frame advances both clocks
  bool keepLog = true;           ///< keep log entries for LogCollector::Take
  std::FILE* echoLog = nullptr;  ///< where to echo log entries as they come (null: nowhere)
};

class FrontEnd {
 public:
  /// Installs the recording audio and haptics back ends and the log collector.
  explicit FrontEnd(const FrontEndDef& def);
  /// Uninstalls what the constructor installed.
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  void RunFrame();             ///< runs one frame with the input injected before it
  void RunFrames(long count);  ///< runs `count` frames
  /// Presses the primary pointer at `screenPoint` for one frame and releases it the next; a
  /// button under the point is clicked on release.
  void Tap(platform::Vec2 screenPoint);
  void PressKey(std::string key);  ///< presses a key during the next frame (runs it)
  /// The number of whole frames closest to `seconds` (never negative).
  long FramesFor(double seconds) const;
  double frameDt() const { return frameDt_; }           ///< the fixed frame duration
  platform::RecordingAudio& audio() { return audio_; }  ///< what was played
  platform::RecordingHaptics& haptics() { return haptics_; }  ///< the haptic requests
  LogCollector& log() { return log_; }                  ///< the collected log

 private:
  double frameDt_;
  platform::RecordingAudio audio_;
  platform::RecordingHaptics haptics_;
  LogCollector log_;
};

}  // namespace headless
