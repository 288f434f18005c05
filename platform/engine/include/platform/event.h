#pragma once
// Events whose handlers are added and removed by identity, so "remove, then add" subscribes once.
// A Delegate's identity is its target object and its function: two delegates made from the same
// member function of the same object are equal. A delegate made from a lambda is equal only to
// its own copies.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/main_thread.h"

namespace platform {

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  /// A delegate that calls `Method` on `target`; identity is (target, Method).
  template <auto Method, class T>
  static Delegate Bind(T* target) {
    Delegate d;
    d.fn_ = [target](Args... args) { (target->*Method)(args...); };
    d.target_ = reinterpret_cast<std::uintptr_t>(target);
    d.code_ = CodeId<Method>();
    return d;
  }

  /// A delegate that calls the free function `Function`; identity is Function.
  template <auto Function>
  static Delegate Bind() {
    Delegate d;
    d.fn_ = [](Args... args) { Function(args...); };
    d.code_ = CodeId<Function>();
    return d;
  }

  /// A delegate around any callable; it is equal only to its own copies.
  template <class F>
  static Delegate From(F&& f) {
    Delegate d;
    d.fn_ = std::forward<F>(f);
    d.target_ = NextUniqueId();
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const { fn_(args...); }
  bool operator==(const Delegate& o) const { return target_ == o.target_ && code_ == o.code_; }

 private:
  template <auto F>
  static std::uintptr_t CodeId() {
    static const char tag = 0;
    return reinterpret_cast<std::uintptr_t>(&tag);
  }
  static std::uintptr_t NextUniqueId() {
    static std::atomic<std::uintptr_t> next{1};
    return (next++ << 1) | 1;  // odd: never a real object address
  }

  std::function<void(Args...)> fn_;
  std::uintptr_t target_ = 0;
  std::uintptr_t code_ = 0;
};

/// A subscription to an event: destroying it (or Unsubscribe) removes the handler it added. It
/// may outlive its event; it then removes nothing. Move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& o) noexcept
      : event_(std::move(o.event_)), remove_(std::move(o.remove_)) {
    o.remove_ = nullptr;
  }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Unsubscribe();
      event_ = std::move(o.event_);
      remove_ = std::move(o.remove_);
      o.remove_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Unsubscribe(); }

  /// Removes the handler from its event now, if the event still exists; later calls do nothing.
  void Unsubscribe() {
    if (!remove_) return;
    if (auto alive = event_.lock()) remove_();
    remove_ = nullptr;
    event_.reset();
  }
  /// True while the handler is subscribed through this token and its event exists.
  bool active() const { return remove_ && !event_.expired(); }

 private:
  template <class...>
  friend class Event;
  template <class...>
  friend class AtomicEvent;
  Subscription(std::weak_ptr<void> event, std::function<void()> remove)
      : event_(std::move(event)), remove_(std::move(remove)) {}

  std::weak_ptr<void> event_;  // expires when the event goes
  std::function<void()> remove_;
};

namespace detail {

// A mark that subscriptions watch to learn whether their event still exists. A copied event gets
// a mark of its own: the original's subscriptions do not reach the copy.
class EventMark {
 public:
  EventMark() = default;
  EventMark(const EventMark&) {}
  EventMark& operator=(const EventMark&) { return *this; }
  std::weak_ptr<void> Watch() {
    if (!mark_) mark_ = std::make_shared<char>();
    return mark_;
  }
  std::weak_ptr<void> Watched() const { return mark_; }  ///< the mark made by Watch, if any

 private:
  std::shared_ptr<char> mark_;
};

}  // namespace detail

/// A main-thread event. Raising iterates a snapshot, so handlers may add or remove handlers.
template <class... Args>
class Event {
 public:
  using Handler = Delegate<Args...>;

  void Add(const Handler& h) {
    handlers_.push_back(h);
  }  ///< appends a handler (duplicates allowed)
  /// Removes the last handler equal to `h`; returns whether one was found.
  bool Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  /// Appends a handler and returns the token that removes it again.
  [[nodiscard]] Subscription Subscribe(const Handler& h) {
    Add(h);
    return Subscription(mark_.Watch(), [this, h] { Remove(h); });
  }
  void Clear() { handlers_.clear(); }                     ///< removes every handler
  bool Empty() const { return handlers_.empty(); }        ///< true when no handler is subscribed
  std::size_t Count() const { return handlers_.size(); }  ///< number of subscribed handlers
  /// Calls every handler subscribed at the moment of the call, in subscription order.
  void Raise(Args... args) {
    // One reused snapshot buffer per nesting depth: raising allocates nothing in steady use.
    if (depth_ == snapshots_.size()) snapshots_.emplace_back();
    std::vector<Handler>& snap = snapshots_[depth_];
    snap.assign(handlers_.begin(), handlers_.end());
    struct Depth {
      std::size_t& d;
      std::vector<Handler>& s;
      ~Depth() {
        s.clear();
        --d;
      }
    } guard{++depth_, snap};
    for (std::size_t i = 0; i < snap.size(); ++i) snap[i](args...);
  }

 private:
  std::vector<Handler> handlers_;
  std::deque<std::vector<Handler>> snapshots_;
  std::size_t depth_ = 0;
  detail::EventMark mark_;
};

/// An event whose handler list is an immutable list swapped with compare-and-swap, so handlers may
/// be added and removed from any thread while another thread raises it. Handlers run on the main
/// thread: a raise from another thread copies the arguments and is delivered at the start of the
/// next frame, to the handlers subscribed then (nothing, if the event is gone). A replaced list is
/// kept (linked from its successor) while anyone may still walk it, so a raise that still walks an
/// older list never reads freed memory; the first change made while no one else reads the event
/// frees them, so a long-lived event that is subscribed to again and again keeps no more lists.
template <class... Args>
class AtomicEvent {
 public:
  using Handler = Delegate<Args...>;

  AtomicEvent() : list_(new List{}) { mark_.Watch(); }
  AtomicEvent(const AtomicEvent&) = delete;
  AtomicEvent& operator=(const AtomicEvent&) = delete;
  ~AtomicEvent() {
    for (const List* l = list_.load(std::memory_order_acquire); l;) {
      const List* previous = l->previous;
      delete l;
      l = previous;
    }
  }

  void Add(const Handler& h) {  ///< appends a handler
    Update([&](std::vector<Handler>& l) { l.push_back(h); });
  }
  bool Remove(const Handler& h) {  ///< removes the last handler equal to `h`; true if found
    bool found = false;
    Update([&](std::vector<Handler>& l) {
      found = false;
      for (auto it = l.rbegin(); it != l.rend(); ++it) {
        if (*it == h) {
          l.erase(std::next(it).base());
          found = true;
          break;
        }
      }
    });
    return found;
  }
  /// Appends a handler and returns the token that removes it again (from any thread).
  [[nodiscard]] Subscription Subscribe(const Handler& h) {
    Add(h);
    return Subscription(mark_.Watch(), [this, h] { Remove(h); });
  }
  void Clear() {  ///< removes every handler
    Update([](std::vector<Handler>& l) { l.clear(); });
  }
  bool Empty() const {  ///< true when no handler
    const Use use(*this);
    return Current().handlers.empty();
  }
  std::size_t Count() const {  ///< number of handlers
    const Use use(*this);
    return Current().handlers.size();
  }
  /// Calls every handler of the list current at the moment of the call; from another thread, at
  /// the start of the next frame on the main thread.
  void Raise(Args... args) const {
    if (!MainThread::IsCurrent()) {
      MainThread::Post(
          [this, alive = mark_.Watched(), copied = std::tuple<std::decay_t<Args>...>(args...)] {
            if (!alive.expired()) std::apply([this](const auto&... a) { RaiseHere(a...); }, copied);
          });
      return;
    }
    RaiseHere(args...);
  }

 private:
  struct List {
    std::vector<Handler> handlers;
    const List* previous = nullptr;  ///< the list this one replaced
  };

  // Counts a reader of the lists for its scope. A reader counts itself before it loads the list,
  // and a change loads the count after it swapped the list (both in one total order), so a change
  // that finds itself alone knows no one holds a replaced list.
  struct Use {
    explicit Use(const AtomicEvent& e) : users(e.users_) { users.fetch_add(1); }
    ~Use() { users.fetch_sub(1); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    std::atomic<int>& users;
  };

  const List& Current() const { return *list_.load(); }
  void RaiseHere(const std::decay_t<Args>&... args) const {
    const Use use(*this);
    for (const auto& h : Current().handlers) h(args...);
  }

  template <class F>
  void Update(F&& change) {
    const Use use(*this);
    const List* old = list_.load();
    auto* next = new List{};
    for (;;) {
      next->handlers = old->handlers;
      change(next->handlers);
      next->previous = old;
      if (list_.compare_exchange_weak(old, next)) break;
    }
    if (users_.load() != 1) return;
    for (const List* l = std::exchange(next->previous, nullptr); l;) {
      const List* previous = l->previous;
      delete l;
      l = previous;
    }
  }

  std::atomic<const List*> list_;
  mutable std::atomic<int> users_{0};  // raises, changes and counts reading a list now
  detail::EventMark mark_;  // made in the constructor, so Watch never writes from two threads
};

}  // namespace platform
