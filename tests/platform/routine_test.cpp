/*
 * Checks the coroutine scheduler: when waits end, in what order routines resume, who may stop
 * them, what exceptions do, and that steady running allocates nothing. Routines::Start runs a body
 * up to its first real wait; the routine step of later frames resumes it once its clock reaches
 * the due time. A handle names one run of a routine and goes stale when that run ends. Routines
 * started through a component also end when their object is switched off. The small coroutines
 * here write their results through references, so the test's variables must outlive them.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/config_error.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "support/booted_engine.h"
#include "support/heap_counter.h"

namespace platform {
namespace {

using testing_support::BootedEngine;

class RoutineTest : public BootedEngine {};

// Records the number of the frame in which the wait ended. The wait is a by-value parameter, so it
// lives in the coroutine frame and stays valid across the suspension.
template <class Wait>
Routine ResumeAfter(Wait wait, long& frame) {
  co_await wait;
  frame = Time::frameCount();
}

Routine Forever() {
  for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, WaitsEndInTheFrameTheirClockReachesTheDueTime) {
  struct Case {
    const char* what;
    float timeScale;
    std::function<Routine(long&)> start;
    long frame;  // at 1/60 s frames, started before the first frame
  };
  // Expected frames are the wait divided by the clock's step. For 0.7 s that is 0.7 * 60 = 42; at
  // half speed game time moves 1/120 s a frame, so 0.5 s takes 60 frames, while real time still
  // needs 30. WaitForSeconds costs at least one frame even for zero or negative values, whereas a
  // zero WaitRealtime goes straight on in frame 0.
  const std::vector<Case> cases = {
      {"0.7 s", 1.0f, [](long& f) { return ResumeAfter(WaitForSeconds{0.7f}, f); }, 42},
      {"0.1 s", 1.0f, [](long& f) { return ResumeAfter(WaitForSeconds{0.1f}, f); }, 6},
      {"zero", 1.0f, [](long& f) { return ResumeAfter(WaitForSeconds{0.0f}, f); }, 1},
      {"negative", 1.0f, [](long& f) { return ResumeAfter(WaitForSeconds{-1.0f}, f); }, 1},
      {"next frame", 1.0f, [](long& f) { return ResumeAfter(NextFrame{}, f); }, 1},
      {"game time at half speed", 0.5f,
       [](long& f) { return ResumeAfter(WaitForSeconds{0.5f}, f); }, 60},
      {"real time at half speed", 0.5f, [](long& f) { return ResumeAfter(WaitRealtime{0.5}, f); },
       30},
      {"zero real time does not yield", 1.0f,
       [](long& f) { return ResumeAfter(WaitRealtime{0.0}, f); }, 0},
  };
  for (const Case& c : cases) {
    SetUp();  // clocks back to 0 for each case
    Time::SetTimeScale(c.timeScale);
    // -1 means the routine never resumed, which must differ from 0, a valid result in the last
    // case.
    long frame = -1;
    Routines::Start(c.start(frame));
    RunFrames(70);
    EXPECT_EQ(frame, c.frame) << c.what;
  }
}

// Starts a one-frame wait from its first Update.
class UpdateStarter : public Component {
 public:
  CATBOX_COMPONENT(UpdateStarter)
  void Update() override {
    if (!started_) Routines::Start(ResumeAfter(NextFrame{}, resumed));
    started_ = true;
  }
  long resumed = -1;

 private:
  bool started_ = false;
};

// Starts two waits while the scheduler is itself resuming routines. Neither may be picked up by
// the step already under way, or it would end in the frame it began.
Routine StartFromTick(long& innerFrame, long& zeroFrame) {
  co_await NextFrame{};
  Routines::Start(ResumeAfter(NextFrame{}, innerFrame));
  Routines::Start(ResumeAfter(WaitForSeconds{0.0f}, zeroFrame));
}

TEST_F(RoutineTest, OneFrameWaitsNeverEndInTheFrameTheyBegan) {
  long inner = -1;
  long zero = -1;
  Routines::Start(StartFromTick(inner, zero));
  UpdateStarter& starter = GameObject::Create("starter").AddComponent<UpdateStarter>();
  RunFrames(3);
  EXPECT_EQ(inner, 2);  // begun in frame 1's routine step
  EXPECT_EQ(zero, 2);
  EXPECT_EQ(starter.resumed, 2);  // begun in frame 1's Update
}

Routine Note(float seconds, std::vector<std::string>& order, std::string name) {
  co_await WaitForSeconds{seconds};
  order.push_back(std::move(name));
}

// Frames last 1/60 s, so 0.04 s falls due at 2.4 frames and 0.05 s at 3; all three therefore
// resume in frame 3. The earlier due time puts b first, and a precedes c because it was started
// first.
TEST_F(RoutineTest, RoutinesDueInOneFrameResumeByDueTimeThenStartOrder) {
  std::vector<std::string> order;
  Routines::Start(Note(0.05f, order, "a"));
  Routines::Start(Note(0.04f, order, "b"));
  Routines::Start(Note(0.05f, order, "c"));
  RunFrames(2);
  EXPECT_TRUE(order.empty());
  RunFrames(1);  // 0.05 s: all three are due
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(RoutineTest, HandlesOfEndedRoutinesStayStale) {
  long frame = -1;
  RoutineHandle ended = Routines::Start(ResumeAfter(NextFrame{}, frame));
  EXPECT_TRUE(ended.running());
  RunFrames(1);
  EXPECT_FALSE(ended.running());

  RoutineHandle next = Routines::Start(Forever());  // takes the freed slot
  EXPECT_FALSE(ended.running());
  // Stopping through the old handle must do nothing, even though its slot now belongs to another
  // routine.
  Routines::Stop(ended);
  EXPECT_TRUE(next.running());
  EXPECT_FALSE(RoutineHandle{}.running());

  Routines::Stop(next);
  EXPECT_FALSE(next.running());
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

// Sets a flag when the routine's frame is destroyed.
struct DestroyedFlag {
  bool* flag;
  ~DestroyedFlag() { *flag = true; }
};

// The guard exists only once the body has started, so the flag stays false for a routine that was
// never run.
Routine Guarded(bool& destroyed) {
  DestroyedFlag guard{&destroyed};
  for (;;) co_await NextFrame{};
}

// Switches its own object off from inside its routine, then tries to go on.
Routine SwitchOwnerOff(Component& owner, bool& destroyed, bool& continued) {
  DestroyedFlag guard{&destroyed};
  co_await NextFrame{};
  // This stops the very routine that is executing, so its frame cannot simply be destroyed under
  // the running code. The test expects it to be gone once the frame is over, without passing the
  // next wait.
  owner.gameObject().SetActive(false);
  co_await NextFrame{};
  continued = true;
}

class Plain : public Component {
 public:
  CATBOX_COMPONENT(Plain)
};

TEST_F(RoutineTest, OwnersStopTheirRoutines) {
  GameObject& a = GameObject::Create("a");
  Plain& owner = a.AddComponent<Plain>();
  Plain& other = GameObject::Create("b").AddComponent<Plain>();

  bool destroyed = false;
  RoutineHandle h = owner.StartRoutine(Guarded(destroyed));
  // StopRoutine acts only on routines the component owns, so this call leaves h running.
  other.StopRoutine(h);  // not its routine
  EXPECT_TRUE(h.running());
  EXPECT_EQ(Routines::Owner(h), &owner);
  owner.StopRoutine(h);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(destroyed);

  bool selfDestroyed = false;
  bool continued = false;
  RoutineHandle self = owner.StartRoutine(SwitchOwnerOff(owner, selfDestroyed, continued));
  RunFrames(1);
  EXPECT_FALSE(self.running());
  EXPECT_TRUE(selfDestroyed);
  RunFrames(2);
  EXPECT_FALSE(continued);

  CaptureSink sink;
  Log::AddSink(&sink);
  bool never = false;
  RoutineHandle refused = owner.StartRoutine(Guarded(never));  // its object is off now
  // The sink is a local object, so it has to be unregistered before it goes out of scope.
  Log::RemoveSink(&sink);
  EXPECT_FALSE(refused.running());
  EXPECT_FALSE(never);  // its body never ran
  EXPECT_TRUE(sink.Contains("inactive", LogType::Error));
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

Routine Throwing(bool config) {
  co_await NextFrame{};
  if (config) throw ConfigError("missing pool \"Coin\"");
  throw std::runtime_error("boom");
}

Routine ThrowingAtOnce() {
  throw ConfigError("missing sound \"Call\"");
  // Unreachable, but its presence makes the function a coroutine, so the throw happens inside the
  // routine's body and not in a plain call.
  co_return;
}

TEST_F(RoutineTest, ExceptionsEndTheRoutineAndOnlyConfigurationErrorsEscape) {
  CaptureSink sink;
  Log::AddSink(&sink);
  bool survivorDestroyed = false;
  RoutineHandle survivor = Routines::Start(Guarded(survivorDestroyed));
  RoutineHandle thrower = Routines::Start(Throwing(false));
  // An ordinary exception is logged and ends its own routine only. A ConfigError also ends the
  // routine but travels out of the frame.
  EXPECT_NO_THROW(RunFrames(1));
  Log::RemoveSink(&sink);
  EXPECT_TRUE(sink.Contains("boom", LogType::Exception));
  EXPECT_FALSE(thrower.running());
  EXPECT_TRUE(survivor.running());

  RoutineHandle config = Routines::Start(Throwing(true));
  EXPECT_THROW(RunFrames(1), ConfigError);
  EXPECT_FALSE(config.running());
  // The body throws before any wait, so the error comes out of Start itself.
  EXPECT_THROW(Routines::Start(ThrowingAtOnce()), ConfigError);
  // The one left is survivor, which neither failure disturbed.
  EXPECT_EQ(Routines::RunningCount(), 1u);
}

// The wait is taken by reference, so many routines can share one object, which must live as long
// as they do. A lap is the 6 frames of 0.1 s plus one more, about 7 in all.
Routine Loop(const WaitForSeconds& wait, long& laps) {
  for (;;) {
    co_await wait;
    ++laps;
    co_await NextFrame{};
  }
}

Routine Blink(long& ended) {
  co_await NextFrame{};
  ++ended;
}

// Starts a short routine and a one-frame tween from every Update, so routine frames, routine
// slots and tween slots are recycled each frame.
class Blinker : public Component {
 public:
  CATBOX_COMPONENT(Blinker)
  void Update() override {
    StartRoutine(Blink(ended));
    Tweens::Value(this, 0.0f, 1.0f, 0.0f, [this](float x) { shade = x; }).OnComplete([this] {
      ++faded;
    });
  }
  long ended = 0;
  long faded = 0;
  float shade = 0.0f;
};

TEST_F(RoutineTest, SteadyFramesWithRoutinesAndTweensDoNotTouchTheHeap) {
  const WaitForSeconds shared{0.1f};
  GameObject& holder = GameObject::Create("holder");
  Plain& owner = holder.AddComponent<Plain>();
  Blinker& blinker = holder.AddComponent<Blinker>();
  long laps = 0;
  // Sized once and never resized, because the tweens below keep pointers to its elements.
  std::vector<float> values(1000);
  for (int i = 0; i < 1000; ++i) {
    // Half the loops run without an owner and half belong to a component, so both ways of starting
    // are covered.
    if (i % 2)
      Routines::Start(Loop(shared, laps));
    else
      owner.StartRoutine(Loop(shared, laps));
    float* v = &values[static_cast<std::size_t>(i)];
    Tweens::Value(v, 0.0f, 1.0f, 0.5f, [v](float x) { *v = x; }).SetLoops(-1);
    if (i % 10 == 0) Tweens::Scale(holder.transform(), Vec3{2, 2, 2}, 1.0f).SetLoops(-1);
  }
  // Warm-up: storage for routines and tweens can grow to its working size before allocations are
  // counted.
  RunFrames(60);
  const long lapsBefore = laps;

  testing_support::HeapCounter::Begin();
  RunFrames(600);
  EXPECT_EQ(testing_support::HeapCounter::End(), 0);
  // The 1000 loops plus the one Blink begun in the last Update, which cannot end before the next
  // frame.
  EXPECT_EQ(Routines::RunningCount(), 1001u);
  // 600 frames at about 7 a lap give some 85 laps for each routine, well above the 50 asked for.
  EXPECT_GT(laps - lapsBefore, 1000 * 50);
  EXPECT_GE(blinker.ended, 600);
  EXPECT_GE(blinker.faded, 600);
  EXPECT_GT(values[7], 0.0f);
}

}  // namespace
}  // namespace platform
