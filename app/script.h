#pragma once
// The headless runner's command language: one command per line, "#" starts a comment, blank
// lines are ignored, and a UTF-8 byte-order mark before the first line is skipped. A script file
// is read and checked whole before any of it runs, so a mistake on its last line costs no time
// and changes no save; a script on standard input runs each line as it arrives.
//
//   start                 launch and run until the play scene has started
//   restart               end the process state and launch again on the same data folder
//   frames N              run N frames (0 to 1,000,000)
//   wait SECONDS          run the frames closest to SECONDS (0 to 3600)
//   tap [X Y]             press and release the pointer at pixels X Y, 0 to the screen's width
//                         and height (default: the middle of the screen)
//   press PATH            click the UI button at object path PATH
//   key NAME              press a key for one frame (a name of platform::kKeyNames)
//   pause | resume        send the app pause or resume notice
//   rewarded              ask for a rewarded advert as a reward button does; an earned reward
//                         writes a log line
//   set-pref KEY N        store a 32-bit preference (before start: what the launch finds)
//   dump WHAT             print player, game, ui, prefs, log, sdk, services, render, hud,
//                         haptics, field, sounds or all as JSON
//   quit                  stop here
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace app {

enum class CommandKind {
  Start,
  Restart,
  Frames,
  Wait,
  Tap,
  Press,
  Key,
  Pause,
  Resume,
  Rewarded,
  SetPref,
  Dump,
  Quit
};

/// The largest `frames` count and `wait` duration: a command must end in reasonable time.
inline constexpr long kMaxFrames = 1'000'000;
inline constexpr double kMaxWaitSeconds = 3600.0;
/// The longest line a script may hold, and the largest script file, in bytes.
inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

/// One checked command of a script.
struct Command {
  int line = 0;  ///< 1-based line number in the script
  CommandKind kind = CommandKind::Quit;
  long count = 0;              ///< frames
  double seconds = 0.0;        ///< wait
  bool hasPoint = false;       ///< tap with coordinates
  platform::Vec2 point{0.0f};  ///< tap position in screen pixels
  std::string text;            ///< press path, key name, preference key or dump target
  int value = 0;               ///< set-pref value
};

/// Checks a script line by line, in order: what a line means can depend on the lines before it
/// (nothing but set-pref and dump before start).
class ScriptParser {
 public:
  /// Checks the next line (without its newline). Returns its command, or none for a blank or
  /// comment line; on a mistake `error` is "line N: reason". Lines after a quit are not read.
  std::optional<Command> Next(std::string_view raw, std::string& error);
  /// Counts a line that was too long to read, and returns its "line N: reason" error.
  std::string TooLong();
  /// True once a quit was read.
  bool quit() const { return quit_; }

 private:
  int line_ = 0;
  bool started_ = false;
  bool quit_ = false;
};

/// A script read to its end (or its quit), or the first mistake in it.
struct Script {
  std::vector<Command> commands;
  std::string error;  ///< "line N: reason", empty when the script is sound
};

/// Reads and checks a whole script; commands after a quit are not read.
Script ParseScript(std::string_view text);

}  // namespace app
