/*
 * Remembers one thread id as the main thread and aborts the process when a guarded call comes from
 * another. Unless MakeCurrent has named a thread first, the first one to ask takes the role.
 */
#include "platform/main_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

namespace {

std::atomic<std::thread::id>& MainId() {
  static std::atomic<std::thread::id> id{};
  return id;
}

}  // namespace

bool MainThread::IsCurrent() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id main = MainId().load(std::memory_order_relaxed);
  // A default id names no thread, so it means unclaimed; a thread that loses the exchange gets the
  // winner's id in `main`.
  if (main == std::thread::id{} &&
      MainId().compare_exchange_strong(main, self, std::memory_order_relaxed))
    return true;
  return main == self;
}

void MainThread::MakeCurrent() { MainId().store(std::this_thread::get_id()); }

namespace detail {

void RequireMainThread(const char* call) {
  if (MainThread::IsCurrent()) return;
  std::fprintf(stderr, "%s is main-thread only and was called from another thread\n", call);
  std::abort();
}

}  // namespace detail

}  // namespace platform
