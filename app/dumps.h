#pragma once
// The state a script can print: each dump is one line holding one JSON object whose member names
// the dumped part ({"prefs":{...}}); "all" holds every part under its name, in a fixed order,
// but the scene's object tree and the physics figures, which are asked for by name.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "app/field_dump.h"
#include "platform/backend/log_collector.h"
#include "platform/haptics.h"

namespace app {

/// Puts {"dropped": N} first in the empty list of a recorder's dump when N of its entries gave
/// way (to the recorder's bound) before the dump took them; nothing when none did.
template <class Json>
void AddDropped(Json& list, std::size_t dropped) {
  if (dropped > 0) list.push_back(Json{{"dropped", dropped}});
}

/// How many entries each recorder keeps for its dump, read from the authored
/// "headless/recorders.json" of `assetsDir` (members "log", "sdk", "sounds", "haptics"); a
/// ConfigError when the file or a member is missing or not a whole number from 4 to 1000000.
struct RecorderSizes {
  std::size_t log = 0, sdk = 0, sounds = 0, haptics = 0;
};
RecorderSizes ReadRecorderSizes(const std::string& assetsDir);

class Dumps {
 public:
  /// Dumps of a run on `dataDir`, whose log lines come from `log` and haptic requests from
  /// `haptics`; notes go to `err`.
  /// `place` says where a screen pixel is drawn, for the rectangles of the ui and field dumps.
  Dumps(platform::LogCollector& log, platform::RecordingHaptics& haptics, std::string dataDir,
        std::ostream& err, ScreenPlacement place)
      : log_(log),
        haptics_(haptics),
        dataDir_(std::move(dataDir)),
        err_(err),
        place_(std::move(place)) {}

  /// The JSON line (without newline) for `what`: player, game, ui, prefs, log, sdk, services,
  /// render, hud, haptics, field, sounds, scene, physics, all.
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
  std::string Sounds();  ///< one-shots played since the last sounds dump (they are forgotten)

  platform::LogCollector& log_;
  platform::RecordingHaptics& haptics_;
  std::string dataDir_;
  std::ostream& err_;
  ScreenPlacement place_;
};

}  // namespace app
