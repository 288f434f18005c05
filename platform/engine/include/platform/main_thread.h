#pragma once
// The engine's main thread: the thread that booted the engine (before any boot, the first one to
// ask). Objects, components, routines and tweens belong to it, and debug builds stop with a
// message naming the call when another thread touches them. Other threads hand work to it with
// Post; events touched from several threads (AtomicEvent) use it to deliver a raise made
// elsewhere.
#include <functional>

namespace platform {

class Engine;

class MainThread {
 public:
  static bool IsCurrent();  ///< true when called on the main thread
  /// Queues `call` to run on the main thread at the start of the next frame, after the calls
  /// queued before it; safe from any thread, without a lock.
  static void Post(std::function<void()> call);

 private:
  friend class Engine;
  static void MakeCurrent();  // the calling thread becomes the main thread (engine boot)
  static void RunPosted();    // runs the calls queued so far (start of a frame)
  static void DropPosted();   // forgets the queued calls (shutdown)
};

namespace detail {
/// Stops the process with a message naming `call` when not on the main thread (debug builds).
void RequireMainThread(const char* call);
}  // namespace detail

}  // namespace platform

#ifdef NDEBUG
#define CATBOX_MAIN_THREAD_ONLY(call) ((void)0)
#else
#define CATBOX_MAIN_THREAD_ONLY(call) ::platform::detail::RequireMainThread(call)
#endif
