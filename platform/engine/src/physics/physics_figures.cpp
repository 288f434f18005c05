// What the physics world holds now, for the debug overlay and the physics dump: counted on
// request from the world's own lists, so the step pays nothing for them.
#include "physics/body_state.h"
#include "physics/physics_state.h"
#include "platform/physics.h"

namespace platform {

std::size_t Physics::awakeBodyCount() {
  std::size_t awake = 0;
  for (const BodyState* b : Physics_().bodies)
    if (b->rigid && !b->parked && b->body && b->body->isActive()) ++awake;
  return awake;
}

std::size_t Physics::contactCount() {
  const PhysicsState& st = Physics_();
  if (!st.dispatcher) return 0;
  std::size_t points = 0;
  const int manifolds = st.dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i)
    points +=
        static_cast<std::size_t>(st.dispatcher->getManifoldByIndexInternal(i)->getNumContacts());
  return points;
}

}  // namespace platform
