#pragma once
// Trigger bookkeeping: the set of overlapping pairs (one collider a trigger) that the narrow phase
// reports during each step, compared with the previous step's set to give enter, stay and exit.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace platform {

struct BodyState;

class TriggerPairs {
 public:
  void BeginStep();  ///< forgets the touching pairs reported in the previous step
  /// True when a pair of these bodies can report a touch: neither is parked and one moves (two
  /// static colliders never report each other, as in the usual engines).
  static bool Reports(const BodyState& a, const BodyState& b);
  /// Notes that the shapes of `a` and `b`, one of them a trigger, overlap in this step.
  void Touch(BodyState& a, BodyState& b);
  /// Compares the step's touching pairs with the previous step's and queues the callbacks.
  void Collect();
  /// Runs the queued callbacks in pair order; a callback of a body parked meanwhile is skipped.
  void Deliver();
  /// Drops every pair of `body` without callbacks (it is being destroyed). A parked body needs no
  /// call: its pairs carry the generation it had, and go without callbacks at the next Collect.
  void Forget(const BodyState& body);
  void Clear();  ///< drops every pair and queued callback

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Pair {
    BodyState* first;   // lower serial
    BodyState* second;  // higher serial
    std::uint64_t a, b;
    std::uint32_t firstGeneration, secondGeneration;  // the bodies' generations when touched
  };
  struct Event {
    Pair pair;
    Kind kind;
  };
  static bool Live(const Pair& p);  // neither body parked or parked and back since the touch
  std::vector<Pair> touching_;      // sorted by (a, b)
  std::vector<Pair> current_;       // reused buffer
  std::vector<Event> events_;       // reused buffer
};

}  // namespace platform
