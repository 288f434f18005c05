#pragma once
// One stage's box on the field with its cats. For now it only offers the two calls the game
// manager makes: taking the stage's cat look and refreshing the animation speeds.
#include "platform/object.h"

namespace catbox {

class BoxObject : public platform::Component {
 public:
  CATBOX_COMPONENT(BoxObject)

  /// Gives the box's cats the cat type chosen for stage `id`.
  void OnStart(int id) { (void)id; }  // the box work applies the stage's cat look here
  /// Sets the box's animation speeds from the speed level and the fever state.
  void SetSpeed() {}  // the box work sets the animator speeds and the grab cooldown here
};

}  // namespace catbox
