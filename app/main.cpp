// catbox: the game in a window when a display is available, else without one. Headless, it runs a
// script of commands (--script) or, without one, a short demo that plays a few seconds and says
// where the save file is.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "app/demo.h"
#include "app/launch.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/window/window_run.h"
#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/headless/front_end.h"
#include "platform/sandbox/sandbox_sdks.h"

namespace {

constexpr int kBadUsage = 2;
constexpr int kConfigurationError = 3;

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
// it writes the next line; a bad line stops the run there.
int RunLiveScript(app::ScriptRunner& runner) {
  app::ScriptParser parser;
  std::string line, error;
  bool tooLong = false;
  while (!parser.quit() && ReadLine(std::cin, line, tooLong)) {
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

int RunScript(const app::Options& options, const app::LaunchDef& def,
              platform::FrontEnd& frontEnd) {
  if (options.script == "-") {
    app::ScriptRunner runner(def, frontEnd, std::cout, std::cerr);
    return RunLiveScript(runner);
  }
  const platform::FileText file =
      platform::Files::ReadRegularFile(options.script, app::kMaxScriptBytes);
  if (!file) {
    std::cerr << "catbox: cannot read the script " << options.script << ": " << file.reason << '\n';
    return kBadUsage;
  }
  const app::Script script = app::ParseScript(file.text);
  if (!script.error.empty()) {
    std::cerr << script.error << '\n';
    return kBadUsage;
  }
  app::ScriptRunner runner(def, frontEnd, std::cout, std::cerr);
  runner.Run(script.commands);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::cerr << "catbox: " << error << '\n' << app::Usage();
    return kBadUsage;
  }
  if (options.help) {
    std::cout << app::Usage();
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
    std::cerr << "catbox: cannot create the data folder " << def.dataDir << ": " << ec.message()
              << '\n';
    return kBadUsage;
  }

  // A script still runs headless: the script runner drives the headless front end only.
  if (!options.headless && options.script.empty()) {
    desktop::FrontEnd window;
    std::string why, notes;
    int status = -1;
    try {
      if (app::OpenWindow(options, window, why, notes)) {
        std::cerr << "catbox: playing in a window (" << notes << ")\n";
        status = app::PlayInWindow(options, def, window, std::cerr);
      }
    } catch (const platform::ConfigError& e) {
      std::cerr << "catbox: configuration error: " << e.what() << '\n';
      status = kConfigurationError;
    }
    if (platform::Engine::booted()) app::EndLaunch();
    if (status >= 0) return status;
    std::cerr << "catbox: running headless: " << why << '\n';
  }

  headless::FrontEndDef frontDef;
  frontDef.frameDt = options.dt;
  frontDef.keepLog = !options.script.empty();
  frontDef.echoLog = options.verbose ? stderr : nullptr;
  headless::HeadlessFrontEnd frontEnd(frontDef);

  int status = 0;
  try {
    // A profile mistake stops the run before any command, so nothing is launched or written.
    sandbox::LoadSandboxProfile(def.sdkProfile);
    status = options.script.empty() ? app::RunDemo(def, frontEnd, std::cout)
                                    : RunScript(options, def, frontEnd);
  } catch (const app::ScriptError& e) {
    std::cerr << e.what() << '\n';
    status = kBadUsage;
  } catch (const platform::ConfigError& e) {
    std::cerr << "catbox: configuration error: " << e.what() << '\n';
    status = kConfigurationError;
  }
  std::cout.flush();
  if (platform::Engine::booted()) app::EndLaunch();
  return status;
}
