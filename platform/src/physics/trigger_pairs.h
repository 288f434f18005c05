#pragma once
// Trigger bookkeeping: the set of overlapping pairs (one collider a trigger) read from the contact
// manifolds after each step, compared with the previous step's set to give enter, stay and exit.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace platform {

struct BodyState;

class TriggerPairs {
 public:
  /// Reads the touching pairs from the dispatcher's manifolds and queues the step's callbacks.
  void Collect(btDispatcher& dispatcher);
  /// Runs the queued callbacks in pair order; a callback of a body parked meanwhile is skipped.
  void Deliver();
  /// Drops every pair of `body` without callbacks (it was parked or destroyed).
  void Forget(const BodyState& body);
  void Clear();  ///< drops every pair and queued callback

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Pair {
    BodyState* first;   // lower serial
    BodyState* second;  // higher serial
    std::uint64_t a, b;
  };
  struct Event {
    Pair pair;
    Kind kind;
    std::uint32_t firstGeneration, secondGeneration;
  };
  std::vector<Pair> touching_;  // sorted by (a, b)
  std::vector<Pair> current_;   // reused buffer
  std::vector<Event> events_;   // reused buffer
};

}  // namespace platform
