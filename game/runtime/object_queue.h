#pragma once
// A first-in-first-out queue of idle pooled objects kept in one ring buffer. Unlike std::deque it
// keeps its storage when objects cycle through it, so taking and returning objects in steady play
// never touches the heap; it only grows when more objects are idle at once than ever before.
#include <cstddef>
#include <vector>

#include "platform/object.h"

namespace catbox {

class ObjectQueue {
 public:
  /// Appends an object at the back (it becomes the newest).
  void Enqueue(platform::GameObject* obj) {
    if (count_ == ring_.size()) Grow();
    ring_[(head_ + count_) % ring_.size()] = obj;
    ++count_;
  }
  /// Removes and returns the oldest object; the queue must not be empty.
  platform::GameObject* Dequeue() {
    platform::GameObject* obj = ring_[head_];
    ring_[head_] = nullptr;
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return obj;
  }
  std::size_t Count() const { return count_; }  ///< number of queued objects
  bool Empty() const { return count_ == 0; }    ///< true when nothing is queued
  /// The object at `index` counted from the oldest.
  platform::GameObject* operator[](std::size_t index) const {
    return ring_[(head_ + index) % ring_.size()];
  }

 private:
  // Unrolls the ring into a larger buffer so the oldest object sits at index 0 again.
  void Grow() {
    std::vector<platform::GameObject*> larger(ring_.empty() ? 8 : ring_.size() * 2, nullptr);
    for (std::size_t i = 0; i < count_; ++i) larger[i] = (*this)[i];
    ring_.swap(larger);
    head_ = 0;
  }

  std::vector<platform::GameObject*> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace catbox
