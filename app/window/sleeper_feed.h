#pragma once
// Which cats the window draws asleep: those of each shown box beyond the first catCount + 1,
// which do not take part in its grabs yet.
#include <vector>

#include "platform/object.h"

namespace app {

/// Appends the cats of the shown boxes that do not take part yet.
void FillSleepers(std::vector<const platform::GameObject*>& out);

}  // namespace app
