/*
 * Turns contact manifolds into enter, stay and exit calls on components. Collect lists the trigger
 * pairs that overlap now, compares them with those of the previous Collect and queues the
 * differences; Deliver then runs the hooks. The hooks can park or reuse bodies, so Deliver checks
 * each event against the state recorded when it was queued.
 */
#include "physics/trigger_pairs.h"

#include <algorithm>

#include "physics/body_state.h"
#include "platform/physics.h"

namespace platform {

namespace {

// Orders by the first serial, then the second: (3, 9) comes before (4, 1). Sorting and merging
// must share this order.
bool Before(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
  return a1 < a2 || (a1 == a2 && b1 < b2);
}

// Manifolds keep points a little apart until they break; only overlap counts as touching.
bool Overlaps(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= btScalar(0)) return true;
  return false;
}

void Call(BodyState& self, BodyState& other, void (Component::*hook)(Collider&)) {
  const auto& components = self.owner->gameObject().components();
  // By index: a callback may add components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.isActiveAndEnabled()) (c.*hook)(*other.owner);
  }
}

}  // namespace

void TriggerPairs::Collect(btDispatcher& dispatcher) {
  current_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    auto* s0 = static_cast<BodyState*>(m.getBody0()->getUserPointer());
    auto* s1 = static_cast<BodyState*>(m.getBody1()->getUserPointer());
    // A touching pair with a parked body is left out here and so becomes an Exit, which Deliver
    // drops while the body is still parked.
    if (!s0 || !s1 || (!s0->trigger && !s1->trigger) || s0->parked || s1->parked) continue;
    // As in the usual engines, two static colliders never report each other.
    if (!s0->rigid && !s1->rigid) continue;
    if (!Overlaps(m)) continue;
    // The lower serial goes first, so a pair has one key whichever way round its manifold holds
    // the bodies. Otherwise duplicates would survive and a swap would look like an exit and an
    // enter.
    if (s1->serial < s0->serial) std::swap(s0, s1);
    current_.push_back({s0, s1, s0->serial, s1->serial});
  }
  std::sort(current_.begin(), current_.end(),
            [](const Pair& x, const Pair& y) { return Before(x.a, x.b, y.a, y.b); });
  // A compound against a compound can hold several manifolds for one pair.
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                 current_.end());

  events_.clear();
  const auto queue = [this](const Pair& p, Kind kind) {
    // Reads both bodies, also for an Exit, so a body must be forgotten before its state is
    // destroyed.
    events_.push_back({p, kind, p.first->generation, p.second->generation});
  };
  std::size_t i = 0, j = 0;
  // Merges two sorted lists. With (1,2), (3,4) touching before and (1,2), (2,5) now, it queues
  // Stay for (1,2), Enter for (2,5) and Exit for (3,4).
  while (i < touching_.size() || j < current_.size()) {
    if (j == current_.size() || (i < touching_.size() && Before(touching_[i].a, touching_[i].b,
                                                                current_[j].a, current_[j].b))) {
      queue(touching_[i++], Kind::Exit);
    } else if (i == touching_.size() ||
               Before(current_[j].a, current_[j].b, touching_[i].a, touching_[i].b)) {
      queue(current_[j++], Kind::Enter);
    } else {
      queue(current_[j++], Kind::Stay);
      ++i;
    }
  }
  touching_.swap(current_);
}

void TriggerPairs::Deliver() {
  for (const Event& e : events_) {
    BodyState& first = *e.pair.first;
    BodyState& second = *e.pair.second;
    const auto live = [&] {
      return !first.parked && !second.parked && first.generation == e.firstGeneration &&
             second.generation == e.secondGeneration;
    };
    if (!live()) continue;
    void (Component::*hook)(Collider&) = e.kind == Kind::Enter  ? &Component::OnTriggerEnter
                                         : e.kind == Kind::Stay ? &Component::OnTriggerStay
                                                                : &Component::OnTriggerExit;
    Call(first, second, hook);
    // Checked again because the first body's hooks may have parked or reused either one.
    if (live()) Call(second, first, hook);
  }
  events_.clear();
}

// A forgotten pair gets no Exit; if it still overlaps at the next Collect, it is reported as
// Enter.
void TriggerPairs::Forget(const BodyState& body) {
  std::erase_if(touching_, [&](const Pair& p) { return p.first == &body || p.second == &body; });
}

void TriggerPairs::Clear() {
  touching_.clear();
  current_.clear();
  events_.clear();
}

}  // namespace platform
