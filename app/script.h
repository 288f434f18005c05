#pragma once
// The headless runner's command language: one command per line, "#" starts a comment, blank
// lines are ignored. A whole script is read and checked before any of it runs, so a mistake on
// its last line costs no time and changes no save.
//
//   start                 launch and run until the play scene has started
//   restart               end the process state and launch again on the same data folder
//   frames N              run N frames
//   wait SECONDS          run the frames closest to SECONDS
//   tap [X Y]             press and release the pointer (default: the middle of the screen)
//   press PATH            click the UI button at object path PATH
//   key NAME              press a key for one frame
//   pause | resume        send the app pause or resume notice
//   rewarded              ask for a rewarded advert as a reward button does; an earned reward
//                         writes a log line
//   set-pref KEY N        store a preference (before start: what the launch finds)
//   dump WHAT             print player, game, ui, prefs, log, sdk, services, render, hud,
//                         haptics or all as JSON
//   quit                  stop here
#include <istream>
#include <string>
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

/// A script read to its end (or its quit), or the first mistake in it.
struct Script {
  std::vector<Command> commands;
  std::string error;  ///< "line N: reason", empty when the script is sound
};

/// Reads and checks a script; commands after a quit are not read.
Script ParseScript(std::istream& in);

}  // namespace app
