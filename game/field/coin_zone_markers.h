#pragma once
// Markers of the collector zone and the cleaner zones. They have no behaviour: coins react to the
// zones' tags, "CoinReturner" and "Cleaner".
#include "platform/object.h"

namespace catbox {

/// Marks the collector zone, where coins become money.
class CoinReturner : public platform::Component {
 public:
  CATBOX_COMPONENT(CoinReturner)
};

/// Marks a cleaner zone, where a caught coin falls again.
class CoinCleaner : public platform::Component {
 public:
  CATBOX_COMPONENT(CoinCleaner)
};

}  // namespace catbox
