/*
 * Reads the flags of "catbox sim" into a SimOptions, starting from the defaults that struct
 * already holds. ParseSimOptions walks flag and value pairs, hands the decimal values to Number
 * for a range check, and stops at the first problem with a message. Options read before the
 * problem stay changed in `out`, so it is meant for use only after a true result.
 */
#include "app/sim/sim_options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace app {
namespace {

// Accepts the text only if all of it is a number: "3x" stops early and fails. The finite check
// matters because from_chars also reads "inf" and "nan". With `lowOpen` the lower bound itself is
// refused, so "0" fails for hours but passes for taps. `out` may hold the parsed number even when
// the range check fails.
bool Number(std::string_view text, double& out, double low, double high, bool lowOpen) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) &&
         (lowOpen ? out > low : out >= low) && out <= high;
}

}  // namespace

// These names have to match the words ParseSimOptions accepts for --policy. The empty string is
// reached only by a value outside the enum.
const char* PolicyName(SimPolicy p) {
  switch (p) {
    case SimPolicy::Greedy:
      return "greedy";
    case SimPolicy::Cheapest:
      return "cheapest";
    case SimPolicy::Saver:
      return "saver";
  }
  return "";
}

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& out, std::string& error) {
  std::vector<std::string_view> given;
  bool hours = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Help takes no value, may be repeated and lifts the need for --hours, but parsing goes on, so
    // a later bad argument still fails.
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    // `given` holds flags only, since the value after each one is skipped.
    for (std::string_view g : given)
      if (g == arg) {
        error = std::string(arg) + " is given twice";
        return false;
      }
    given.push_back(arg);
    // The bounds test comes first so that the next argument is read only if it exists. An empty
    // value counts as missing.
    if (i + 1 >= argc || *argv[i + 1] == '\0') {
      error = std::string(arg) + " needs a value";
      return false;
    }
    const std::string text = argv[++i];
    if (arg == "--hours") {
      hours = true;
      if (!Number(text, out.hours, 0.0, 24.0, true)) {
        error = "--hours needs game hours above 0 and at most 24, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--taps-per-second") {
      if (!Number(text, out.tapsPerSecond, 0.0, 30.0, false)) {
        error = "--taps-per-second needs a rate from 0 to 30, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--rewarded-share") {
      if (!Number(text, out.rewardedShare, 0.0, 1.0, false)) {
        error = "--rewarded-share needs a share from 0 to 1, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--policy") {
      if (text == "greedy") {
        out.policy = SimPolicy::Greedy;
      } else if (text == "cheapest") {
        out.policy = SimPolicy::Cheapest;
      } else if (text == "saver") {
        out.policy = SimPolicy::Saver;
      } else {
        error = "--policy needs greedy, cheapest or saver, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--out") {
      out.outDir = text;
    } else if (arg == "--seed") {
      // Parsing into an unsigned type refuses a minus sign and reports overflow; "1.5" fails
      // because reading stops at the point.
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out.seed);
      if (ec != std::errc() || ptr != text.data() + text.size()) {
        error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--assets") {
      out.assetsDir = text;
    } else {
      error = "unknown argument \"" + std::string(arg) + "\"";
      return false;
    }
  }
  if (!hours && !out.help) {
    error = "sim needs --hours H";
    return false;
  }
  return true;
}

// The defaults named in this text repeat the initialisers of SimOptions, so both have to change
// together.
const char* SimUsage() {
  return "usage: catbox sim --hours H [--policy greedy|cheapest|saver] [--taps-per-second R]\n"
         "                 [--rewarded-share S] [--out DIR] [--seed N] [--assets DIR]\n"
         "Plays the game headless from a first launch with an autoplayer for H game hours (or\n"
         "until the last box has its cats) and writes DIR/timeline.csv, DIR/progress.svg and\n"
         "DIR/summary.json (default DIR: sim). Defaults: greedy, 3 taps a second, a rewarded\n"
         "fever on a quarter of the days.\n";
}

}  // namespace app
