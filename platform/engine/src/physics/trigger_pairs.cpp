/*
 * Turns the overlaps reported in a step into enter, stay and exit callbacks on the components of
 * both bodies. A step runs BeginStep, Touch for each overlap, Collect, then Deliver. Collect
 * merges the step's sorted pairs with the previous step's and keeps the new set for the next
 * comparison. That set outlives the step and holds raw body pointers, so Forget must run before a
 * body is destroyed.
 */
#include "physics/trigger_pairs.h"

#include <algorithm>

#include "physics/block_allocator.h"
#include "physics/body_state.h"
#include "platform/physics.h"

namespace platform {

namespace {

// The first serial decides and the second only breaks ties: (1, 9) comes before (2, 3).
bool Before(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
  return a1 < a2 || (a1 == a2 && b1 < b2);
}

void Call(BodyState& self, BodyState& other, void (Component::*hook)(Collider&)) {
  const auto& components = self.owner->gameObject().components();
  // By index: a callback may add components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.isActiveAndEnabled()) (c.*hook)(*other.owner);
  }
}

// Appends to a reused buffer; a buffer that must grow for it counts as the physics heap growing.
template <class T>
void Append(std::vector<T>& buffer, const T& value) {
  if (buffer.size() == buffer.capacity()) NoteHeapGrowth();
  buffer.push_back(value);
}

}  // namespace

void TriggerPairs::BeginStep() { current_.clear(); }

bool TriggerPairs::Reports(const BodyState& a, const BodyState& b) {
  return !a.parked && !b.parked && (a.rigid || b.rigid);
}

void TriggerPairs::Touch(BodyState& a, BodyState& b) {
  BodyState* s0 = &a;
  BodyState* s1 = &b;
  // Ordering by serial makes a touch reported as (a, b) or (b, a) the same pair, which the sort
  // and duplicate removal in Collect rely on.
  if (s1->serial < s0->serial) std::swap(s0, s1);
  Append(current_, Pair{s0, s1, s0->serial, s1->serial, s0->generation, s1->generation});
}

bool TriggerPairs::Live(const Pair& p) {
  return !p.first->parked && !p.second->parked && p.first->generation == p.firstGeneration &&
         p.second->generation == p.secondGeneration;
}

void TriggerPairs::Collect() {
  std::sort(current_.begin(), current_.end(),
            [](const Pair& x, const Pair& y) { return Before(x.a, x.b, y.a, y.b); });
  // The pair cache holds each pair once; this keeps the set a set whatever reported it.
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                 current_.end());

  events_.clear();
  const auto queue = [this](const Pair& p, Kind kind) { Append(events_, Event{p, kind}); };
  std::size_t i = 0, j = 0;
  // A merge of two sorted lists: with (1,2) and (3,4) touching before and (3,4) and (5,6) now,
  // (1,2) exits, (3,4) stays and (5,6) enters.
  while (i < touching_.size() || j < current_.size()) {
    if (j == current_.size() || (i < touching_.size() && Before(touching_[i].a, touching_[i].b,
                                                                current_[j].a, current_[j].b))) {
      // A pair of a body parked since goes without an exit, as the body went.
      if (Live(touching_[i])) queue(touching_[i], Kind::Exit);
      ++i;
    } else if (i == touching_.size() ||
               Before(current_[j].a, current_[j].b, touching_[i].a, touching_[i].b)) {
      queue(current_[j++], Kind::Enter);
    } else {
      // Equal serials with an outdated generation mean a body was parked and came back, so the
      // touch starts anew.
      queue(current_[j++], Live(touching_[i]) ? Kind::Stay : Kind::Enter);
      ++i;
    }
  }
  touching_.swap(current_);
}

void TriggerPairs::Deliver() {
  for (const Event& e : events_) {
    if (!Live(e.pair)) continue;
    void (Component::*hook)(Collider&) = e.kind == Kind::Enter  ? &Component::OnTriggerEnter
                                         : e.kind == Kind::Stay ? &Component::OnTriggerStay
                                                                : &Component::OnTriggerExit;
    Call(*e.pair.first, *e.pair.second, hook);
    // The first body's callbacks may have parked either body, so the pair is checked again before
    // the second is told.
    if (Live(e.pair)) Call(*e.pair.second, *e.pair.first, hook);
  }
  events_.clear();
}

void TriggerPairs::Forget(const BodyState& body) {
  std::erase_if(touching_, [&](const Pair& p) { return p.first == &body || p.second == &body; });
}

void TriggerPairs::Clear() {
  touching_.clear();
  current_.clear();
  events_.clear();
}

}  // namespace platform
