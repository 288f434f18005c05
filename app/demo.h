#pragma once
// The short demo a run without a script plays: launch, a few seconds of taps, and a report of what
// happened and where the save file is.
#include <ostream>

#include "app/launch.h"
#include "platform/backend/front_end.h"

namespace app {

/// Plays the demo on `frontEnd`, narrating to `out`; returns the exit status.
int RunDemo(const LaunchDef& def, platform::FrontEnd& frontEnd, std::ostream& out);

}  // namespace app
