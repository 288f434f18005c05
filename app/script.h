#pragma once
// The headless runner's command language: one command per line, "#" starts a comment, blank
// lines are ignored, and a UTF-8 byte-order mark before the first line is skipped. A script file
// is read and checked whole before any of it runs, so a mistake on its last line costs no time
// and changes no save; a script on standard input runs each line as it arrives. The commands,
// their arguments and their help lines are the table of app/script_commands.h (`catbox --help`
// prints it), which also holds the few that a recorded session (catbox --record) adds to replay
// what a front end did.
#include <cstddef>
#include <cstdint>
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
  TapAt,
  Press,
  Key,
  Pause,
  Resume,
  Rewarded,
  SetPref,
  Dump,
  Quit,
  Dt,
  Seed,
  DataFolder,
  DataFile,
  Launch,
  InputPointer,
  InputKey,
  InputScreen,
  Focus,
  PlayerClosesAdverts,
  CloseAdvert,
  TimeScale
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
  double seconds = 0.0;        ///< wait; dt; time-scale
  bool hasPoint = false;       ///< tap with coordinates
  platform::Vec2 point{0.0f};  ///< tap position in screen pixels
  std::string text;            ///< press or tap-at path, key name, preference key or dump target
  int value = 0;  ///< set-pref value; rewarded's line (0: its own); pointer down (1) or up (0)
  std::uint64_t seed = 0;     ///< seed
  std::string bytes;          ///< data-file contents
  int width = 0, height = 0;  ///< input screen
  bool on = false;            ///< focus on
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
  bool dataFolder_ = false;  // a data-folder line came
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
