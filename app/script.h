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
//
// A recorded session (catbox --record) also uses these, which replay what a front end did:
//   dt SECONDS            the frame step the session ran at; the run must use the same --dt
//   seed N                the seed of the launches that follow (before start)
//   data-folder           the data folder must be empty: the session started from the files of
//                         the data-file lines that follow (before start)
//   data-file NAME [B64]  adds the base64 bytes to the data folder's file NAME (before start)
//   launch                launch as start does but run no frame; ends a running launch first
//   input pointer down|up X Y   the pointer's state for the next frame, without running it
//   input key NAME        a key press for the next frame, without running it
//   input screen W H      the screen's size in pixels from the next frame on
//   focus on|off          send the app's focus notice
//   player-closes-adverts full-screen adverts wait for close-advert, until the next launch
//   close-advert          close the full-screen advert that waits for the player
//   rewarded-as LINE      as rewarded, the log naming LINE instead of its own line
//   time-scale S          the game clock's scale (the debug overlay's), above 0 and at most 64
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
  std::string text;            ///< press path, key name, preference key or dump target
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
