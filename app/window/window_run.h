#pragma once
// Playing in a window: launches the game on the desktop front end and runs frames until the
// player quits (Q or closing the window), then writes the screenshot asked for. A script's window
// runs on the script's fixed step; only a live script (standard input) takes the player's input.
#include <iosfwd>

#include "app/dumps.h"
#include "app/launch.h"
#include "app/options.h"
#include "platform/desktop/front_end.h"

namespace app {

/// Opens the desktop front end for `options`, its records holding at most `kept`; false with
/// `why` when there is no usable display.
bool OpenWindow(const Options& options, const RecorderSizes& kept, desktop::FrontEnd& frontEnd,
                std::string& why, std::string& notes);
/// Plays the launched game until the player quits; returns the exit status.
int PlayInWindow(const Options& options, const LaunchDef& def, desktop::FrontEnd& frontEnd,
                 std::ostream& err);

}  // namespace app
