#include "platform/routine.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <vector>

#include "platform/config_error.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/object.h"
#include "platform/time.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CATBOX_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CATBOX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CATBOX_POISON(p, n) ((void)(p), (void)(n))
#define CATBOX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

// ---- Coroutine frames: a free list per size class, so recurring routines reuse their frames.

constexpr std::size_t kClassSizes[] = {128, 256, 512, 1024, 2048, 4096};
constexpr int kClassCount = static_cast<int>(std::size(kClassSizes));

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* freeBlocks[kClassCount] = {};

int ClassOf(std::size_t size) {
  for (int i = 0; i < kClassCount; ++i)
    if (size <= kClassSizes[i]) return i;
  return -1;
}

// ---- The scheduler.

enum class Clock : unsigned char { Game, Real };

struct Slot {
  std::coroutine_handle<Routine::promise_type> frame;
  Component* owner = nullptr;
  std::uint64_t order = 0;  // start order, the tie-break between equal due times
  double due = 0.0;
  long waitFrame = 0;  // the frame the wait began in: it never ends in that frame
  std::uint32_t generation = 0;
  Clock clock = Clock::Game;
  bool running = false;
  bool waiting = false;
  bool resuming = false;
  bool stopRequested = false;  // stopped while it ran: the frame goes once it suspends
};

struct Ready {
  double due;
  std::uint64_t order;
  std::uint32_t slot;
  std::uint32_t generation;
};

struct Scheduler {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 means "no routine"
  std::vector<std::uint32_t> freeSlots;
  std::vector<Ready> ready;  // reused by every Tick
  std::uint64_t nextOrder = 1;
  std::size_t running = 0;
  bool ticking = false;
};

// Never destroyed: frames still suspended at exit must not be resumed or freed late.
Scheduler& S() {
  static Scheduler* scheduler = new Scheduler;
  return *scheduler;
}

// Sums of 1/60 s frames land a hair off the exact time; a wait that ends on a frame boundary
// must end in that frame.
constexpr double kTimeTolerance = 1e-9;

// A float duration as the decimal its author wrote (0.1f is 0.100000001...), so that a wait
// ends in the frame where the game clock reaches the written value.
double SecondsOf(float seconds) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, seconds);
  double value = static_cast<double>(seconds);
  std::from_chars(text, written.ptr, value);
  return value;
}

bool SlotRuns(std::uint32_t index, std::uint32_t generation) {
  const auto& slots = S().slots;
  return index != 0 && index < slots.size() && slots[index].generation == generation &&
         slots[index].running;
}

void Wait(std::coroutine_handle<Routine::promise_type> h, Clock clock, double due) {
  Slot& slot = S().slots[h.promise().slot];
  if (slot.stopRequested || !slot.running) return;
  slot.waiting = true;
  slot.clock = clock;
  slot.due = due;
  slot.waitFrame = Time::frameCount();
}

void ReportError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ConfigError&) {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e.what());
  } catch (...) {
    Log::Exception("a routine ended with an unknown exception");
  }
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  if (FreeBlock* block = freeBlocks[c]) {
    CATBOX_UNPOISON(block, kClassSizes[c]);
    freeBlocks[c] = block->next;
    return block;
  }
  return ::operator new(kClassSizes[c]);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = freeBlocks[c];
  freeBlocks[c] = block;
  CATBOX_POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock),
                kClassSizes[c] - sizeof(FreeBlock));
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Shares the scheduler's friendship with Component (its routine count).
struct Routines::Internal {
  // The routine no longer counts as running; its frame stays until Free.
  static void Detach(std::uint32_t index) {
    Slot& slot = S().slots[index];
    if (!slot.running) return;
    slot.running = false;
    slot.waiting = false;
    if (slot.owner) --OwnerCount(*slot.owner);
    slot.owner = nullptr;
    --S().running;
  }

  static void Free(std::uint32_t index) {
    Detach(index);
    Slot& slot = S().slots[index];
    const auto frame = slot.frame;
    slot.frame = nullptr;
    slot.resuming = false;
    slot.stopRequested = false;
    S().freeSlots.push_back(index);
    // Last: the frame's locals are destroyed here and may start or stop routines.
    if (frame) frame.destroy();
  }

  static void Stop(std::uint32_t index) {
    Slot& slot = S().slots[index];
    if (!slot.running) return;
    if (slot.resuming) {
      Detach(index);
      slot.stopRequested = true;
    } else {
      Free(index);
    }
  }

  static void Resume(std::uint32_t index) {
    Slot& slot = S().slots[index];
    const auto frame = slot.frame;
    slot.waiting = false;
    slot.resuming = true;
    struct Done {
      std::uint32_t index;
      std::coroutine_handle<Routine::promise_type> frame;
      ~Done() {
        // Re-read: the routine may have started others and grown the slot list.
        Slot& after = S().slots[index];
        after.resuming = false;
        if (frame.done() || after.stopRequested) Free(index);
      }
    };
    std::exception_ptr error;
    {
      Done done{index, frame};
      frame.resume();
      if (frame.done()) error = frame.promise().error;
    }
    if (error) ReportError(error);
  }

  static std::uint32_t& OwnerCount(Component& owner) { return owner.routineCount_; }

  static bool Refers(const RoutineHandle& handle) {
    return SlotRuns(handle.slot_, handle.generation_);
  }

  static RoutineHandle HandleOf(std::uint32_t index) {
    RoutineHandle handle;
    handle.slot_ = index;
    handle.generation_ = S().slots[index].generation;
    return handle;
  }
};

bool RoutineHandle::running() const { return SlotRuns(slot_, generation_); }

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Wait(h, Clock::Game, Time::timeAsDouble());
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  const double now = Time::timeAsDouble();
  Wait(h, Clock::Game, seconds > 0.0f ? now + SecondsOf(seconds) : now);
}

void WaitRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Wait(h, Clock::Real, Time::realtimeSinceStartup() + seconds);
}

RoutineHandle Routines::Start(Routine routine) { return Start(std::move(routine), nullptr); }

RoutineHandle Routines::Start(Routine routine, Component* owner) {
  CATBOX_MAIN_THREAD_ONLY("Routines::Start");
  const auto frame = routine.Release();
  if (!frame) return {};
  if (owner && !owner->isActiveAndEnabled()) {
    frame.destroy();
    Log::Error("a routine cannot start on the inactive object \"" + owner->gameObject().Path() +
               "\"");
    return {};
  }
  Scheduler& s = S();
  std::uint32_t index;
  if (s.freeSlots.empty()) {
    index = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
  } else {
    index = s.freeSlots.back();
    s.freeSlots.pop_back();
  }
  Slot& slot = s.slots[index];
  slot.frame = frame;
  slot.owner = owner;
  slot.order = s.nextOrder++;
  ++slot.generation;
  slot.running = true;
  slot.waiting = false;
  frame.promise().slot = index;
  if (owner) ++Internal::OwnerCount(*owner);
  ++s.running;
  const RoutineHandle handle = Internal::HandleOf(index);
  Internal::Resume(index);
  return handle;
}

void Routines::Stop(RoutineHandle& handle) {
  CATBOX_MAIN_THREAD_ONLY("Routines::Stop");
  if (Internal::Refers(handle)) Internal::Stop(handle.slot_);
  handle.Reset();
}

void Routines::StopAll(const Component* owner) {
  CATBOX_MAIN_THREAD_ONLY("Routines::StopAll");
  if (!owner || owner->routineCount_ == 0) return;
  Scheduler& s = S();
  for (std::uint32_t i = 1; i < s.slots.size() && owner->routineCount_ > 0; ++i)
    if (s.slots[i].running && s.slots[i].owner == owner) Internal::Stop(i);
}

void Routines::StopEverything() {
  CATBOX_MAIN_THREAD_ONLY("Routines::StopEverything");
  Scheduler& s = S();
  for (std::uint32_t i = 1; i < s.slots.size(); ++i)
    if (s.slots[i].running) Internal::Stop(i);
}

std::size_t Routines::RunningCount() { return S().running; }

Component* Routines::Owner(const RoutineHandle& handle) {
  return Internal::Refers(handle) ? S().slots[handle.slot_].owner : nullptr;
}

void Routines::Tick(double gameTime, double realTime) {
  CATBOX_MAIN_THREAD_ONLY("Routines::Tick");
  Scheduler& s = S();
  if (s.ticking) return;  // a routine cannot tick the scheduler it runs under
  s.ticking = true;
  struct Ticking {
    ~Ticking() { S().ticking = false; }
  } ticking;
  const long frame = Time::frameCount();
  s.ready.clear();
  for (std::uint32_t i = 1; i < s.slots.size(); ++i) {
    const Slot& slot = s.slots[i];
    if (!slot.waiting || slot.waitFrame >= frame) continue;
    const double now = slot.clock == Clock::Game ? gameTime : realTime;
    if (slot.due <= now + kTimeTolerance)
      s.ready.push_back({slot.due, slot.order, i, slot.generation});
  }
  std::sort(s.ready.begin(), s.ready.end(), [](const Ready& a, const Ready& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (std::size_t i = 0; i < s.ready.size(); ++i) {
    const Ready r = s.ready[i];
    const Slot& slot = s.slots[r.slot];
    // An earlier routine may have stopped this one, or its slot may hold a new routine.
    if (!slot.waiting || slot.generation != r.generation) continue;
    Internal::Resume(r.slot);
  }
}

}  // namespace platform
