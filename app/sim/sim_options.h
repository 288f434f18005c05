#pragma once
// The command line of "catbox sim": how long to play, how the autoplayer plays, where the
// timeline and the plot go.
#include <cstdint>
#include <string>

namespace app {

/// How the autoplayer chooses its purchases.
enum class SimPolicy {
  Greedy,    ///< buys whatever it can afford at once: the next stage and cats first, then count,
             ///< income and speed
  Cheapest,  ///< waits for the cheapest purchase on offer and buys it
  Saver,     ///< buys cats and stages as soon as it can, an upgrade only for under a tenth of
             ///< its money
};

struct SimOptions {
  double hours = 0.0;  ///< game hours to play, more than 0 and at most 24
  SimPolicy policy = SimPolicy::Greedy;
  double tapsPerSecond = 3.0;   ///< 0 to 30
  double rewardedShare = 0.25;  ///< the share of days that begin with a rewarded fever, 0 to 1
  std::string outDir = "sim";   ///< where timeline.csv, progress.svg and summary.json go
  std::uint64_t seed = 1;
  std::string assetsDir;  ///< empty: the build's own
  bool help = false;
};

/// Reads the arguments after "sim" into `out`; false with `error` on a bad one.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& out, std::string& error);
const char* SimUsage();               ///< the usage text of "catbox sim"
const char* PolicyName(SimPolicy p);  ///< "greedy", "cheapest" or "saver"

}  // namespace app
