#pragma once
// The headless front end: the engine without a window. A virtual clock advances every frame by
// the same fixed duration, input is injected by the caller, sounds are recorded and the log goes
// to a collector, so a run with the same seed, data and commands repeats exactly.
//
// [X] fixed frame duration (1/60 s unless set), game and real-time clocks both virtual
// [X] injected pointer taps and keys (the script runner's), no input of its own
// [X] audio recorded with the game time of each playback
// [X] haptic requests recorded with their game time
// [X] log entries kept for dumps, optionally echoed to standard error
// [X] each record holds at most its size (the newest entries since its last dump)
// [ ] no rendering: the UI model is hit-tested, never drawn; dump render lists what a frame would
//     draw
#include <cstddef>
#include <cstdio>

#include "platform/audio.h"
#include "platform/backend/front_end.h"
#include "platform/backend/log_collector.h"
#include "platform/haptics.h"

namespace headless {

/// How a headless front end runs.
struct FrontEndDef {
  double frameDt = 1.0 / 60.0;     ///< seconds each frame advances both clocks
  bool keepLog = true;             ///< keep log entries for LogCollector::Take
  std::FILE* echoLog = nullptr;    ///< where to echo log entries as they come (null: nowhere)
  std::size_t soundsKept = 4096;   ///< the most playbacks the audio record holds
  std::size_t hapticsKept = 1024;  ///< the most requests the haptics record holds
  std::size_t logKept = 4096;      ///< the most entries the log record holds
};

class HeadlessFrontEnd final : public platform::FrontEnd {
 public:
  /// Installs the recording audio and haptics back ends and the log collector.
  explicit HeadlessFrontEnd(const FrontEndDef& def);
  /// Uninstalls what the constructor installed.
  ~HeadlessFrontEnd() override;

  double NextFrameDt() override { return frameDt_; }  ///< always the fixed frame duration
  double frameDt() const override { return frameDt_; }
  void PollInput() override {}  ///< nothing: input comes from the caller
  platform::RecordingAudio& audio() override { return audio_; }        ///< what was played
  platform::RecordingHaptics& haptics() override { return haptics_; }  ///< the haptic requests
  platform::LogCollector& log() override { return log_; }              ///< the collected log
  void Present() override {}                                           ///< draws nothing

 private:
  double frameDt_;
  platform::RecordingAudio audio_;
  platform::RecordingHaptics haptics_;
  platform::LogCollector log_;
};

}  // namespace headless
