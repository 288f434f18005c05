#pragma once
// Timed routines as C++20 coroutines.
//
// A routine is a function returning Routine. It runs synchronously until its first co_await, then
// resumes from the frame loop (step 3 of a frame). It can wait:
//   co_await NextFrame{};                   one frame
//   co_await WaitForSeconds{0.7f};          game seconds (a shared wait object may be awaited by
//                                           any number of routines at once); a wait of zero or
//                                           less resumes at the next frame
//   co_await WaitRealtime{25.0};            real-time seconds, timer-based: a wait of zero or less
//                                           does not yield; otherwise resumes in the first frame
//                                           after the time has passed
// Component::StartRoutine ties a routine to a component (stopped when it is disabled);
// Routines::Start runs an ownerless routine that lives across scene loads.
// Coroutine frames come from a free-list allocator, so frequent routines do not touch the heap.
// An exception escaping a routine ends it: a ConfigError is rethrown from the frame loop (the run
// stops), or from Start when it escapes before the first wait; any other exception is written to
// the log as an exception entry.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace platform {

class Component;

/// The return type of a timed routine.
class Routine {
 public:
  struct promise_type {
    promise_type() = default;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    std::exception_ptr error;
    std::uint32_t slot = 0;  ///< the scheduler's slot while running
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine frame to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

/// Refers to a started routine; stays valid (and reports not running) after the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;  ///< true while the routine has not ended or been stopped
  explicit operator bool() const { return running(); }
  void Reset() {
    slot_ = 0;
    generation_ = 0;
  }  ///< forgets the routine without stopping it

 private:
  friend class Routines;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

/// Awaitable: resume at the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: resume after `seconds` of game time. Holds only its duration, so one object can be
/// shared by many routines (the shared waits of the game).
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: timer-based wait of `seconds` on the real-time clock; zero or less does not yield.
struct WaitRealtime {
  double seconds = 0.0;
  bool await_ready() const noexcept { return seconds <= 0.0; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// The routine scheduler run by the frame loop.
class Routines {
 public:
  /// Starts an ownerless routine (runs until its first wait before returning).
  static RoutineHandle Start(Routine routine);
  /// Starts a routine owned by `owner` (stopped when the owner is disabled or destroyed); an
  /// owner that is not active and enabled gets an error entry and the routine does not run.
  static RoutineHandle Start(Routine routine, Component* owner);
  static void Stop(RoutineHandle& handle);      ///< stops a routine if it still runs
  static void StopAll(const Component* owner);  ///< stops every routine of `owner`
  static void StopEverything();                 ///< stops every routine (process restart)
  static std::size_t RunningCount();            ///< number of routines not yet ended
  /// The component that owns a running routine; null when ownerless or not running.
  static Component* Owner(const RoutineHandle& handle);

 private:
  friend class EngineBackend;
  // Resumes every routine whose wait is over (frame step 3); `gameTime` and `realTime` are the
  // clocks of this frame.
  static void Tick(double gameTime, double realTime);
  struct Internal;  // the slots and their bookkeeping, private to the scheduler
};

}  // namespace platform
