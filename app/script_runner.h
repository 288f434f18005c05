#pragma once
// Runs a checked script against a front end: launches, frames, injected input and
// dumps. Dumps go to `out`, one JSON object per line; refusals and notes go to `err`.
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/dumps.h"
#include "app/launch.h"
#include "app/script.h"
#include "platform/backend/front_end.h"

namespace app {

/// A command that cannot run as written (its message is "line N: reason").
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason) {}
};

class ScriptRunner {
 public:
  /// A runner that launches with `def` on `frontEnd`.
  ScriptRunner(LaunchDef def, platform::FrontEnd& frontEnd, std::ostream& out, std::ostream& err);

  /// Runs every command and ends the launch; a ScriptError or a ConfigError stops the run.
  void Run(const std::vector<Command>& commands);
  /// Runs one command (a quit does nothing); a dump is on `out` when it returns.
  void Execute(const Command& cmd);
  /// Ends the launch, if any, and flushes `out`.
  void Finish();
  /// Makes Finish call `atEnd` first while a launch is still on (to capture its last frame).
  void SetAtEnd(std::function<void()> atEnd) { atEnd_ = std::move(atEnd); }

  // What the commands of the command table (app/script_commands.h) do; a ScriptError says why
  // one cannot run.
  platform::FrontEnd& frontEnd() { return frontEnd_; }  ///< the front end the run drives
  void Start();                    ///< launches and runs until the play scene has started
  void Restart();                  ///< ends the launch and starts again on the same data folder
  void Relaunch();                 ///< launches, ending a running launch first, and runs no frame
  void Tap(const Command& cmd);    ///< taps the command's point, or the middle of the screen
  void TapAt(const Command& cmd);  ///< taps the screen point of the object at the command's path
  void Press(const Command& cmd);  ///< clicks the button at the command's path
  void RequestReward(const Command& cmd);  ///< asks for a rewarded advert whose reward logs
  void Dump(const Command& cmd);           ///< writes the command's dump to `out`
  void CheckDt(const Command& cmd);        ///< refuses a session recorded at another step
  void SetSeed(std::uint64_t seed) { def_.seed = seed; }  ///< the seed of the next launches
  void CheckDataFolder(const Command& cmd);  ///< refuses a data folder that is not empty
  void AddDataFile(const Command& cmd);      ///< adds the command's bytes to a data file

 private:
  LaunchDef def_;
  platform::FrontEnd& frontEnd_;
  std::ostream& out_;
  std::ostream& err_;
  Dumps dumps_;
  std::function<void()> atEnd_;
  bool launched_ = false;
  std::set<std::string> dataFiles_;  // the files data-file lines have written so far
};

/// Runs frames until the play scene (or `scene`, when given) has started (its components' Start
/// ran); a ConfigError when it does not start within a minute of game time.
void RunUntilPlaySceneStarted(platform::FrontEnd& frontEnd, const std::string& scene = {});

}  // namespace app
