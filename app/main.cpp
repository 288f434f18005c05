// catbox: the game in a window when a display is available, else without one. A script of commands
// (--script) runs in either; without one, the window is played with the mouse, and a headless run
// plays a short demo that plays a few seconds and says where the save file is. --record writes the
// session as a script that replays it; "catbox sim" plays the game with an autoplayer instead.
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/demo.h"
#include "app/launch.h"
#include "app/options.h"
#include "app/record/session_recorder.h"
#include "app/script.h"
#include "app/script_commands.h"
#include "app/script_quote.h"
#include "app/script_runner.h"
#include "app/sim/sim_command.h"
#include "app/window/window_run.h"
#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/headless/front_end.h"
#include "platform/resource_error.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"

namespace {

constexpr int kBadUsage = 2;
constexpr int kConfigurationError = 3;
constexpr int kDataFolderInUse = 4;
// A file that could not be read for want of a system resource (open files, memory).
constexpr int kResourceShortage = 5;

// Reads one line of at most kMaxLineBytes; false at the end of the input or on a longer line.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return true;
    if (line.size() == app::kMaxLineBytes) {
      tooLong = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

// A script on standard input runs each line as it arrives, so a tool can read each dump before
// it writes the next line; a bad line stops the run there. `idle` runs before each wait for a line.
int RunLiveScript(app::ScriptRunner& runner, const std::function<void()>& idle) {
  app::ScriptParser parser;
  std::string line, error;
  bool tooLong = false;
  while (!parser.quit() && (idle(), ReadLine(std::cin, line, tooLong))) {
    std::optional<app::Command> cmd = parser.Next(line, error);
    if (!error.empty()) break;
    if (cmd) runner.Execute(*cmd);
  }
  if (tooLong) error = parser.TooLong();
  if (!error.empty()) {
    std::cerr << error << '\n';
    return kBadUsage;
  }
  runner.Finish();
  return 0;
}

// Reads and checks the script file of `options` (nothing for none or standard input); false, with
// the reason said on stderr, when it cannot be read or is wrong.
bool ReadScript(const app::Options& options, app::Script& script) {
  if (options.script.empty() || options.script == "-") return true;
  const platform::FileText file =
      platform::Files::ReadRegularFile(options.script, app::kMaxScriptBytes);
  if (!file) {
    std::cerr << "catbox: cannot read the script " << app::EscapeInput(options.script) << ": "
              << file.reason << '\n';
    return false;
  }
  script = app::ParseScript(file.text);
  if (!script.error.empty()) {
    std::cerr << script.error << '\n';
    return false;
  }
  return true;
}

// Runs the script of `options` (`script` when it is a file); `atEnd` runs when it ends, while its
// launch is still on, and `idle` whenever a live script waits for its next line.
int RunScript(
    const app::Options& options, const app::Script& script, const app::LaunchDef& def,
    platform::FrontEnd& frontEnd, std::function<void()> atEnd = {},
    const std::function<void()>& idle = [] {}) {
  app::ScriptRunner runner(def, frontEnd, std::cout, std::cerr);
  runner.SetAtEnd(std::move(atEnd));
  if (options.script == "-") return RunLiveScript(runner, idle);
  runner.Run(script.commands);
  return 0;
}

// The status of `run`, or of the script or configuration error it throws (said on stderr).
int Guarded(const std::function<int()>& run) {
  try {
    return run();
  } catch (const app::ScriptError& e) {
    std::cerr << e.what() << '\n';
    return kBadUsage;
  } catch (const platform::ConfigError& e) {
    std::cerr << "catbox: configuration error: " << e.what() << '\n';
    return kConfigurationError;
  } catch (const platform::ResourceError& e) {
    std::cerr << "catbox: the system ran short of a resource: " << e.what() << '\n';
    return kResourceShortage;
  }
}

// A script in the window: the same frames, input and dumps as headless, drawn as they run; the
// screenshot is the state the script ends on.
int RunScriptInWindow(const app::Options& options, const app::Script& script,
                      const app::LaunchDef& def, desktop::FrontEnd& window) {
  sandbox::LoadSandboxProfile(def.sdkProfile);
  bool shot = true;
  const int status = RunScript(
      options, script, def, window,
      [&] {
        std::string error;
        if (!options.screenshot.empty() && !window.Screenshot(options.screenshot, error)) {
          std::cerr << "catbox: screenshot: " << error << '\n';
          shot = false;
        }
      },
      // While a live script waits, the window shows the frame it stopped on.
      [&] { window.Redraw(); });
  return status == 0 && !shot ? 1 : status;
}

// Starts writing the session to --record's file, when given; false (said on stderr) when it cannot.
bool StartRecording(const app::Options& options, const app::LaunchDef& def, double frameDt,
                    std::optional<app::SessionRecorder>& recorder) {
  if (options.record.empty()) return true;
  std::string error;
  if (recorder.emplace().Open(options.record, frameDt, def.seed, def.dataDir, error)) return true;
  std::cerr << "catbox: " << error << '\n';
  recorder.reset();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, which the save's write path handles,
  // instead of killing the process with a record half rewritten.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc > 1 && std::string_view(argv[1]) == "sim") return app::SimMain(argc - 1, argv + 1);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::cerr << "catbox: " << error << '\n' << app::Usage();
    return kBadUsage;
  }
  if (options.help) {
    std::cout << app::Usage() << app::ScriptUsage();
    return 0;
  }

  app::LaunchDef def;
  def.assetsDir = app::AssetsDirOf(options);
  def.dataDir = app::DataDirOf(options);
  def.seed = options.seed;
  def.sdkProfile = app::SdkProfileOf(options);
  def.scene = options.scene;
  std::error_code ec;
  std::filesystem::create_directories(def.dataDir, ec);
  if (ec) {
    std::cerr << "catbox: cannot create the data folder " << app::EscapeInput(def.dataDir) << ": "
              << ec.message() << '\n';
    return kBadUsage;
  }
  // A script file is checked whole before a front end opens: a mistake in it runs nothing.
  app::Script script;
  if (!ReadScript(options, script)) return kBadUsage;
  // Two processes on one folder would overwrite each other's progress. A folder no lock file can
  // be made in cannot be saved to by either, so it goes on without one.
  std::string lockError;
  if (platform::Files::LockDataFolder(def.dataDir, lockError) ==
      platform::Files::FolderLock::kInUse) {
    std::cerr << "catbox: " << lockError << '\n';
    return kDataFolderInUse;
  }
  // What a run records for its dumps is bounded, however long it runs.
  app::RecorderSizes kept;
  if (const int status = Guarded([&] {
        kept = app::ReadRecorderSizes(def.assetsDir);
        return 0;
      });
      status != 0)
    return status;
  sandbox::SdkRecorder::SetCapacity(kept.sdk);
  // The first line on stderr says which front end runs and why.
  const char* const running = options.script.empty() ? "playing" : "running the script";
  std::string headlessWhy = "--headless was given";

  if (!options.headless) {
    desktop::FrontEnd window;
    std::string why, notes;
    int status = -1;
    int opened = Guarded([&] {
      if (!app::OpenWindow(options, kept, window, why, notes)) return -1;
      std::cerr << "catbox: " << running << " in a window (" << notes << ")\n";
      return 0;
    });
    std::optional<app::SessionRecorder> recorder;
    if (opened == 0 && !StartRecording(options, def, window.frameDt(), recorder))
      opened = kBadUsage;
    if (opened == 0)
      status = Guarded([&] {
        return options.script.empty() ? app::PlayInWindow(options, def, window, std::cerr)
                                      : RunScriptInWindow(options, script, def, window);
      });
    else if (opened > 0)
      status = opened;
    std::cout.flush();
    if (platform::Engine::booted()) app::EndLaunch();
    recorder.reset();
    if (status >= 0) return status;
    headlessWhy = why;
  }
  std::cerr << "catbox: " << (options.script.empty() ? "playing the demo" : running)
            << " headless: " << headlessWhy << '\n';
  if (!options.screenshot.empty())
    std::cerr << "catbox: no screenshot is written headless: nothing is drawn\n";
  if (!options.record.empty() && options.script.empty()) {
    std::cerr << "catbox: --record needs --script when headless (the demo is not recorded)\n";
    return kBadUsage;
  }

  headless::FrontEndDef frontDef;
  frontDef.frameDt = options.dt;
  frontDef.keepLog = !options.script.empty();
  frontDef.echoLog = options.verbose ? stderr : nullptr;
  frontDef.soundsKept = kept.sounds;
  frontDef.hapticsKept = kept.haptics;
  frontDef.logKept = kept.log;
  headless::HeadlessFrontEnd frontEnd(frontDef);
  std::optional<app::SessionRecorder> recorder;
  if (!StartRecording(options, def, frontEnd.frameDt(), recorder)) return kBadUsage;

  const int status = Guarded([&] {
    // A profile mistake stops the run before any command, so nothing is launched or written.
    sandbox::LoadSandboxProfile(def.sdkProfile);
    return options.script.empty() ? app::RunDemo(def, frontEnd, std::cout)
                                  : RunScript(options, script, def, frontEnd);
  });
  std::cout.flush();
  if (platform::Engine::booted()) app::EndLaunch();
  return status;
}
