#pragma once
// The command line of the catbox executable.
#include <cstdint>
#include <string>

namespace app {

/// The range of --dt, seconds per frame.
inline constexpr double kMinDt = 1.0 / 1000.0;
inline constexpr double kMaxDt = 1.0 / 4.0;

/// What one run of the executable was asked to do.
struct Options {
  bool headless = false;  ///< no window even when a display is available
  int windowWidth = 540;  ///< the window's size (--window WxH)
  int windowHeight = 960;
  std::string screenshot;  ///< PNG of the last frame written when the run ends (window only)
  std::string dataDir;     ///< the persistent data folder; empty: the per-user default
  std::string assetsDir;   ///< the authored data folder; empty: the one the build was made from
  std::uint64_t seed = 1;  ///< the random seed, any 64-bit unsigned value
  std::string script;      ///< script file, "-" for standard input, empty for the demo
  double dt = 1.0 / 60.0;  ///< seconds per frame, kMinDt to kMaxDt
  std::string sdkProfile;  ///< sandbox SDK profile; empty: assets/sandbox/profiles/default.json
  std::string scene;       ///< the scene to open instead of the game ("services-test"); empty: game
  std::string record;      ///< file the session is written to as a replayable script; empty: none
  bool verbose = false;    ///< echo the engine log to standard error
  bool help = false;       ///< print the usage and stop
};

/// Reads the arguments into `out`; on a bad argument returns false with `error` saying why.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
/// The usage text printed by --help and after a bad argument.
const char* Usage();
/// The assets folder a run uses: `options.assetsDir`, or the build's own when empty.
std::string AssetsDirOf(const Options& options);
/// The data folder a run uses: `options.dataDir`, or the per-user default when empty.
std::string DataDirOf(const Options& options);
/// The sandbox profile a run uses: `options.sdkProfile`, or the default profile of the assets.
std::string SdkProfileOf(const Options& options);

}  // namespace app
