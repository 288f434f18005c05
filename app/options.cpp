/*
 * Turns the command line into an Options value and resolves the folders and the profile a run
 * uses. ParseOptions walks the arguments from left to right, copies plain strings straight into
 * the options and hands the seed, window size and frame step to helpers that accept a text only
 * when it is consumed to its last character. The first bad argument ends the walk with the error
 * set and the options partly filled. Rules that join two options are tested after the walk, so
 * their order does not matter. Defaults for empty paths are worked out when a caller asks for
 * them.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "app/script_quote.h"
#include "app/services_test_scene.h"
#include "platform/files.h"

namespace app {
namespace {

// Overflow comes back in ec, and trailing text shows as ptr stopping short: "12x" stores 12 in out
// yet returns false. A minus sign is refused because the target type is unsigned.
bool ParseSeed(std::string_view text, std::uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// A number outside the range is still written to out before the refusal: "0.5" stores 0.5 and
// returns false, so a caller must check the result before using it.
bool ParseDt(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Shorter frames would make a wait of seconds take millions of frames; longer ones would pack
  // a dozen of the engine's fixed physics steps into each frame. NaN fails both tests.
  return ec == std::errc() && ptr == end && out >= kMinDt && out <= kMaxDt;
}

// "WxH" with both sides from 64 to 8192 pixels.
bool ParseSize(std::string_view text, int& width, int& height) {
  // The split is at the first x: "800x600" gives "800" and "600". In "800x600x2" the second part
  // is "600x2", whose parse stops early and fails the end test below.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const std::string_view w = text.substr(0, x), h = text.substr(x + 1);
  auto [pw, ew] = std::from_chars(w.data(), w.data() + w.size(), width);
  auto [ph, eh] = std::from_chars(h.data(), h.data() + h.size(), height);
  return ew == std::errc() && eh == std::errc() && pw == w.data() + w.size() &&
         ph == h.data() + h.size() && !w.empty() && !h.empty() && width >= 64 && width <= 8192 &&
         height >= 64 && height <= 8192;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  // Holds the options that took a value, so repeating a plain switch such as --verbose is
  // accepted. The views point into argv, which outlives this call.
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Shares i with the loop: taking the value moves i onto it, and the loop's own step then
    // passes it. The next argument is taken whatever it looks like, so "--script --verbose" names
    // a script called "--verbose".
    auto value = [&](std::string& into) {
      // A second value would silently win over the first, which was meant just as much.
      if (std::find(given.begin(), given.end(), arg) != given.end()) {
        error = std::string(arg) + " is given twice";
        return false;
      }
      given.push_back(arg);
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      into = argv[++i];
      // An empty string in Options stands for "not given", so an empty value would be mistaken for
      // a missing option.
      if (into.empty()) {
        error = std::string(arg) + " needs a non-empty value";
        return false;
      }
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--verbose") {
      out.verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      // Only noted here: the walk goes on, so a bad argument after --help still makes the call
      // fail.
      out.help = true;
    } else if (arg == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (arg == "--assets") {
      if (!value(out.assetsDir)) return false;
    } else if (arg == "--script") {
      if (!value(out.script)) return false;
    } else if (arg == "--record") {
      if (!value(out.record)) return false;
    } else if (arg == "--scene") {
      if (!value(out.scene)) return false;
      if (out.scene != kServicesTestScene) {
        error = "--scene knows only \"" + std::string(kServicesTestScene) + "\", not " +
                QuoteInput(out.scene);
        return false;
      }
    } else if (arg == "--sdk-profile") {
      if (!value(out.sdkProfile)) return false;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      if (!ParseSeed(text, out.seed)) {
        error =
            "--seed needs a whole number from 0 to 18446744073709551615, not " + QuoteInput(text);
        return false;
      }
    } else if (arg == "--window") {
      if (!value(text)) return false;
      if (!ParseSize(text, out.windowWidth, out.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT in pixels (64 to 8192 each), not " + QuoteInput(text);
        return false;
      }
    } else if (arg == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (arg == "--dt") {
      if (!value(text)) return false;
      if (!ParseDt(text, out.dt)) {
        error = "--dt needs seconds from 0.001 to 0.25, not " + QuoteInput(text);
        return false;
      }
    } else {
      error = "unknown argument " + QuoteInput(arg);
      return false;
    }
  }
  if (!out.record.empty() && !out.scene.empty()) {
    error = "--record records the game, not --scene";
    return false;
  }
  // A script gives a headless recording its input. Without --headless the check lets a recording
  // start with no script.
  if (!out.record.empty() && out.headless && out.script.empty()) {
    error = "--record needs --script when headless (the demo is not recorded)";
    return false;
  }
  return true;
}

// The sim form is described here but not parsed above: ParseOptions would refuse the word sim as
// an unknown argument.
const char* Usage() {
  return "usage: catbox [--headless] [--window WxH] [--screenshot FILE] [--data-dir DIR]\n"
         "              [--seed N] [--script FILE|-] [--dt SECONDS] [--sdk-profile FILE]\n"
         "              [--assets DIR] [--scene services-test] [--record FILE] [--verbose]\n"
         "       catbox sim --hours H [--policy greedy|cheapest|saver] [--taps-per-second R]\n"
         "              [--rewarded-share S] [--out DIR]\n"
         "Opens a window when a display is available, else runs headless; --headless forces it.\n"
         "Without --script the headless run plays a short demo. --scene services-test opens the\n"
         "services test scene instead of the game. --record FILE writes the session as a script\n"
         "that replays it headless. sim plays the game with an autoplayer and plots its "
         "progress.\n";
}

std::string AssetsDirOf(const Options& options) {
  return options.assetsDir.empty() ? std::string(CATBOX_ASSETS_DIR) : options.assetsDir;
}

std::string DataDirOf(const Options& options) {
  return options.dataDir.empty() ? platform::Files::DefaultDataPath() : options.dataDir;
}

// The default goes through AssetsDirOf, so --assets also moves the default profile: it is looked
// for under the given folder unless --sdk-profile names another file.
std::string SdkProfileOf(const Options& options) {
  return options.sdkProfile.empty()
             ? platform::Files::Combine(AssetsDirOf(options), "sandbox/profiles/default.json")
             : options.sdkProfile;
}

}  // namespace app
