#pragma once
// One entry of the pool table: the key takers ask for, the template copied for it and how many
// copies are made up front.
#include <string>

#include "platform/object.h"

namespace catbox {

struct PoolItem {
  std::string key;                       ///< the pool key
  platform::GameObject* item = nullptr;  ///< the template the pool copies
  int poolCnt = 1;                       ///< copies made when the pools are built
};

}  // namespace catbox
