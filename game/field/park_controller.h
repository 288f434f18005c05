#pragma once
// The park where a stage's cat is chosen. For now it only offers the call that fills the park.
#include "platform/object.h"

namespace catbox {

class ParkController : public platform::Component {
 public:
  CATBOX_COMPONENT(ParkController)

  /// Fills the park with `cnt` random wandering cats.
  void SetRandomCats(int cnt) { (void)cnt; }  // the park work takes and places pooled cats here
};

}  // namespace catbox
