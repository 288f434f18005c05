#pragma once
// What a simulated game looked like over time: one sample every ten game seconds, and every
// purchase; written as timeline.csv and summed up for summary.json.
#include <string>
#include <vector>

#include "app/sim/autoplayer.h"

namespace app {

/// The game at one moment.
struct Sample {
  double time = 0.0;  ///< game seconds since the first launch
  long long money = 0;
  int purchases = 0;                     ///< purchases so far
  int stage = 0;                         ///< the newest box, 1-based
  int boxes = 0;                         ///< boxes on the field
  int income = 0, speed = 0, count = 0;  ///< upgrade levels
  int cats = 0;                          ///< extra cats of the newest box
  int coins = 0;                         ///< coins alive
  int adverts = 0;                       ///< full-screen adverts shown so far
  bool chosen = false;                   ///< the first box's cat has been taken in the park
};

struct Timeline {
  std::vector<Sample> samples;
  std::vector<Purchase> purchases;
};

/// The game as it stands now (time, purchases and adverts from the caller).
Sample SampleNow(double time, int purchases, int adverts);
/// timeline.csv: a header line, then one line per sample.
std::string TimelineCsv(const Timeline& timeline);
/// The seconds from the first launch to each box's arrival (box 1 is the first park choice).
std::vector<double> BoxTimes(const Timeline& timeline);
/// The longest game time without a purchase, and when it ended (`at`); up to `end` counts too.
double LongestWait(const Timeline& timeline, double end, double& at);

}  // namespace app
