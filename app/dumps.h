#pragma once
// The state a script can print: each dump is one line holding one JSON object whose member names
// the dumped part ({"prefs":{...}}); "all" holds every part under its name, in a fixed order.
#include <ostream>
#include <string>
#include <string_view>

#include "platform/backend/log_collector.h"
#include "platform/haptics.h"

namespace app {

class Dumps {
 public:
  /// Dumps of a run on `dataDir`, whose log lines come from `log` and haptic requests from
  /// `haptics`; notes go to `err`.
  Dumps(platform::LogCollector& log, platform::RecordingHaptics& haptics, std::string dataDir,
        std::ostream& err)
      : log_(log), haptics_(haptics), dataDir_(std::move(dataDir)), err_(err) {}

  /// The JSON line (without newline) for `what`: player, game, ui, prefs, log, sdk, services,
  /// render, hud, haptics, field, sounds, all.
  std::string Line(std::string_view what);

 private:
  std::string Value(std::string_view what);
  std::string Player() const;    ///< the save file as it is, or null when there is none
  std::string Game() const;      ///< the game manager's state, or null before the play scene
  std::string Ui() const;        ///< every live UI element, root by root in hierarchy order
  std::string Prefs() const;     ///< every stored preference
  std::string Log();             ///< log entries since the last log dump
  std::string Sdk() const;       ///< sandbox SDK records since the last sdk dump
  std::string Services() const;  ///< the services layer's process state
  /// What a frame would draw now: per mesh and material, the count of instances.
  std::string Render() const;
  std::string Sounds();  ///< one-shots played since the last sounds dump

  platform::LogCollector& log_;
  platform::RecordingHaptics& haptics_;
  std::string dataDir_;
  std::ostream& err_;
  std::size_t soundsShown_ = 0;  // recorded one-shots already dumped
};

}  // namespace app
