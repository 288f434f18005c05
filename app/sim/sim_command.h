#pragma once
// "catbox sim": plays the real game headless from a first launch with the autoplayer and writes
// DIR/timeline.csv, DIR/progress.svg and DIR/summary.json, with a progress line on standard error.
namespace app {

/// Runs "catbox sim" with the arguments after the program name (argv[0] is "sim"); the exit status.
int SimMain(int argc, const char* const* argv);

}  // namespace app
