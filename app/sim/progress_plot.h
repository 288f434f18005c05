#pragma once
// progress.svg: money on a logarithmic scale and the stage over game time, each purchase marked
// along the bottom, drawn as plain SVG that any browser shows.
#include <string>

#include "app/sim/timeline.h"

namespace app {

/// The plot of `timeline` over `hours` game hours, titled `title`.
std::string ProgressSvg(const Timeline& timeline, double hours, const std::string& title);

}  // namespace app
