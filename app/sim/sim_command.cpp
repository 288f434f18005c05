/*
 * Turns the command line into one simulated game and three result files. SimMain parses the
 * options and maps the outcome to an exit status: 0 for success, 1 for a result that cannot be
 * written, 2 for bad arguments or folders, 3 for a configuration error. Simulate launches the
 * game, then loops: the autoplayer steps, its frames become game time, and its purchases and
 * samples gather in one Timeline. Once the game has been ended, the CSV, the plot and the summary
 * are made from that Timeline alone, so sampling has to be finished by then.
 */
#include "app/sim/sim_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "app/launch.h"
#include "app/script_runner.h"
#include "app/sim/autoplayer.h"
#include "app/sim/progress_plot.h"
#include "app/sim/sim_options.h"
#include "app/sim/timeline.h"
#include "game/state/data_manager.h"
#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/headless/front_end.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"

namespace app {
namespace {

constexpr double kSampleEvery = 10.0;  // game seconds between timeline samples
constexpr double kReportEvery = 1.0;   // wall seconds between progress lines

// The first box arrives with the first cat taken in the park.
bool FirstBoxShown() {
  // The instance may be null, which counts as no box yet.
  const catbox::DataManager* data = catbox::DataManager::inst;
  return data && !data->player.stageCat.empty();
}

// Cuts off the fraction instead of rounding: 3725.9 becomes 3725 and prints as "1:02:05". Hours
// are not wrapped at 24.
std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds);
  char b[32];
  std::snprintf(b, sizeof b, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return b;
}

// A fresh data folder of the run's own, so the simulated first launch never meets a save.
std::string FreshDataDir(std::string& error) {
  // mkdtemp replaces the X's inside `pattern` itself, so the string returned is the real folder's
  // path. It is not called when the temporary directory lookup failed. An empty result means
  // failure, with `error` set.
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "catbox-sim-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    error = "cannot make a data folder for the simulated game";
    return {};
  }
  return pattern;
}

bool Write(const std::string& path, const std::string& text, std::string& error) {
  if (platform::Files::WriteAllTextAtomic(path, text)) return true;
  error = "cannot write " + path;
  return false;
}

// The ordered JSON type keeps the keys in the order they are assigned here. Both rates are guarded
// against a zero divisor; 6 adverts in 7200 game seconds give 6 * 3600 / 7200 = 3 an hour.
nlohmann::ordered_json Summary(const SimOptions& o, const Timeline& t, double end, double wall,
                               bool complete, int adverts) {
  nlohmann::ordered_json j;
  j["policy"] = PolicyName(o.policy);
  j["tapsPerSecond"] = o.tapsPerSecond;
  j["rewardedShare"] = o.rewardedShare;
  j["seed"] = o.seed;
  j["gameSeconds"] = end;
  j["wallSeconds"] = wall;
  j["speed"] = wall > 0.0 ? end / wall : 0.0;
  j["complete"] = complete;
  j["boxSeconds"] = BoxTimes(t);
  // LongestWait fills `at`, so it has to run before "longestWaitEndsAt" is stored.
  double at = 0.0;
  j["longestWaitSeconds"] = LongestWait(t, end, at);
  j["longestWaitEndsAt"] = at;
  j["purchases"] = t.purchases.size();
  j["adverts"] = adverts;
  j["advertsPerHour"] = end > 0.0 ? adverts * 3600.0 / end : 0.0;
  j["money"] = t.samples.empty() ? 0 : t.samples.back().money;
  return j;
}

int Simulate(const SimOptions& options) {
  std::string error;
  std::error_code ec;
  // Done before the game starts, so a folder that cannot be made ends the run at once and not
  // after hours of play.
  std::filesystem::create_directories(options.outDir, ec);
  if (ec) {
    std::cerr << "catbox: cannot create the folder " << options.outDir << ": " << ec.message()
              << '\n';
    return 2;
  }
  LaunchDef def;
  def.assetsDir = options.assetsDir.empty() ? std::string(CATBOX_ASSETS_DIR) : options.assetsDir;
  def.dataDir = FreshDataDir(error);
  if (def.dataDir.empty()) {
    std::cerr << "catbox: " << error << '\n';
    return 2;
  }
  // The folder goes however the run ends, a configuration error included.
  struct RemoveAtEnd {
    std::string path;
    ~RemoveAtEnd() {
      // The overload with an error code keeps a failed removal from throwing out of the
      // destructor, which would end the program.
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removeData{def.dataDir};
  def.seed = options.seed;
  def.sdkProfile = platform::Files::Combine(def.assetsDir, "sandbox/profiles/default.json");

  headless::FrontEndDef frontDef;
  frontDef.keepLog = false;
  headless::HeadlessFrontEnd frontEnd(frontDef);
  sandbox::LoadSandboxProfile(def.sdkProfile);
  Launch(def);
  // The frames run here are not counted: game time starts at 0 once the play scene has started.
  RunUntilPlaySceneStarted(frontEnd);

  const double limit = options.hours * 3600.0;
  const double dt = frontEnd.frameDt();
  Autoplayer player(options);
  Timeline timeline;
  // Time is computed as whole frames times `dt`, not by adding `dt` repeatedly, so rounding errors
  // do not pile up over a long run.
  long frames = 0;
  double nextSample = 0.0;
  const auto wallStart = std::chrono::steady_clock::now();
  double nextReport = kReportEvery;
  const auto wall = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  };
  // The carriage return makes each report overwrite the one before it; only the last call passes a
  // newline.
  const auto report = [&](double now, const char* end) {
    const double w = wall();
    std::fprintf(stderr, "\rsim: game %s of %s, wall %.1f s, %.0fx real time%s", Clock(now).c_str(),
                 Clock(limit).c_str(), w, w > 0.0 ? now / w : 0.0, end);
    std::fflush(stderr);
  };
  double now = 0.0;
  bool complete = false;
  bool fieldOpen = false;  // the first box is on the field
  while (now < limit && !complete) {
    frames += player.Step(frontEnd);
    now = static_cast<double>(frames) * dt;
    // Purchases are collected before the sample is taken, so a sample caused by a purchase already
    // counts it.
    const bool bought = player.TakePurchases(now, timeline.purchases) > 0;
    complete = player.Complete();
    // True in a single pass of the loop. The extra sample it forces gives BoxTimes the moment of
    // the first box, which could otherwise be recorded up to a sampling interval late.
    const bool opened = !fieldOpen && FirstBoxShown();
    fieldOpen = fieldOpen || opened;
    if (now >= nextSample || bought || complete || opened) {
      timeline.samples.push_back(
          SampleNow(now, static_cast<int>(timeline.purchases.size()), player.adverts()));
      // Only a due sample moves the schedule, and it moves by a fixed step. A purchase at 13 s
      // adds a sample but leaves the next one due at 20 s.
      if (now >= nextSample) {
        nextSample += kSampleEvery;
        // Nothing reads the run's records: dropping them keeps a long run's memory flat.
        frontEnd.audio().played.clear();
        frontEnd.haptics().played.clear();
        sandbox::SdkRecorder::Clear();
      }
    }
    if (wall() >= nextReport) {
      report(now, "");
      nextReport += kReportEvery;
    }
  }
  report(now, "\n");
  // Read before EndLaunch, so shutting the game down does not count towards the measured speed.
  const double wallSeconds = wall();
  EndLaunch();

  // std::to_string writes six decimals and the cut keeps four characters: 3 shows as "3.00", 12.5
  // as "12.5".
  const std::string title = std::string("catbox sim: ") + PolicyName(options.policy) + ", " +
                            std::to_string(options.tapsPerSecond).substr(0, 4) +
                            " taps/s, rewarded share " +
                            std::to_string(options.rewardedShare).substr(0, 4);
  const std::string dir = options.outDir;
  // The chain stops at the first file that fails, and files already written stay. A completed game
  // is plotted up to its last moment, any other over the full hours asked for.
  if (!Write(platform::Files::Combine(dir, "timeline.csv"), TimelineCsv(timeline), error) ||
      !Write(platform::Files::Combine(dir, "progress.svg"),
             ProgressSvg(timeline, complete ? now / 3600.0 : options.hours, title), error) ||
      !Write(
          platform::Files::Combine(dir, "summary.json"),
          Summary(options, timeline, now, wallSeconds, complete, player.adverts()).dump(2) + "\n",
          error)) {
    std::cerr << "catbox: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int SimMain(int argc, const char* const* argv) {
  SimOptions options;
  std::string error;
  if (!ParseSimOptions(argc, argv, options, error)) {
    std::cerr << "catbox: " << error << '\n' << SimUsage();
    return 2;
  }
  if (options.help) {
    std::cout << SimUsage();
    return 0;
  }
  try {
    return Simulate(options);
  } catch (const platform::ConfigError& e) {
    std::cerr << "catbox: configuration error: " << e.what() << '\n';
    // The error can come before the engine has booted, when there is no launch to end.
    if (platform::Engine::booted()) EndLaunch();
    return 3;
  }
}

}  // namespace app
