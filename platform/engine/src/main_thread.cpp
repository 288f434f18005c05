#include "platform/main_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace platform {

namespace {

std::atomic<std::thread::id>& MainId() {
  static std::atomic<std::thread::id> id{};
  return id;
}

// Posted calls form a stack pushed with compare-and-swap; the main thread takes the whole stack
// at once and runs it oldest first.
struct Posted {
  std::function<void()> call;
  Posted* next = nullptr;
};

std::atomic<Posted*>& Head() {
  static std::atomic<Posted*> head{nullptr};
  return head;
}

// The calls taken off the stack, oldest first.
Posted* TakeAll() {
  Posted* newestFirst = Head().exchange(nullptr, std::memory_order_acquire);
  Posted* oldestFirst = nullptr;
  while (newestFirst) {
    Posted* next = newestFirst->next;
    newestFirst->next = oldestFirst;
    oldestFirst = newestFirst;
    newestFirst = next;
  }
  return oldestFirst;
}

}  // namespace

bool MainThread::IsCurrent() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id main = MainId().load(std::memory_order_relaxed);
  if (main == std::thread::id{} &&
      MainId().compare_exchange_strong(main, self, std::memory_order_relaxed))
    return true;
  return main == self;
}

void MainThread::MakeCurrent() { MainId().store(std::this_thread::get_id()); }

void MainThread::Post(std::function<void()> call) {
  auto* posted = new Posted{std::move(call)};
  posted->next = Head().load(std::memory_order_relaxed);
  while (!Head().compare_exchange_weak(posted->next, posted, std::memory_order_release,
                                       std::memory_order_relaxed)) {
  }
}

void MainThread::RunPosted() {
  if (!Head().load(std::memory_order_relaxed)) return;
  // Calls posted while these run (from here or elsewhere) wait for the next frame. A call that
  // throws ends the run, and the calls after it are dropped with it.
  Posted* rest = TakeAll();
  struct DropRest {
    Posted*& rest;
    ~DropRest() {
      while (rest) delete std::exchange(rest, rest->next);
    }
  } drop{rest};
  while (rest) {
    const std::unique_ptr<Posted> current(std::exchange(rest, rest->next));
    current->call();
  }
}

void MainThread::DropPosted() {
  for (Posted* rest = TakeAll(); rest;) delete std::exchange(rest, rest->next);
}

namespace detail {

void RequireMainThread(const char* call) {
  if (MainThread::IsCurrent()) return;
  std::fprintf(stderr, "%s is main-thread only and was called from another thread\n", call);
  std::abort();
}

}  // namespace detail

}  // namespace platform
