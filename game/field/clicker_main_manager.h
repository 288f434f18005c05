#pragma once
// Coin spawning on the field. For now it only offers the spawn call of the idle coin routine.
#include "platform/object.h"

namespace catbox {

class ClickerMainManager : public platform::Component {
 public:
  CATBOX_COMPONENT(ClickerMainManager)

  /// Drops coins into every unlocked box; `autoSpawn` marks coins that no tap made.
  void SpawnCoin(bool autoSpawn) { (void)autoSpawn; }  // the coin work drops pooled coins here
};

}  // namespace catbox
