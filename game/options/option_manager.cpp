#include "game/options/option_manager.h"

namespace catbox {

OptionManager* OptionManager::inst = nullptr;

}  // namespace catbox
