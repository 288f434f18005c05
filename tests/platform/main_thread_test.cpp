#include "platform/main_thread.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace platform {
namespace {

TEST(MainThread, IsTheThreadThatRunsTheEngineAndNoOther) {
  EXPECT_TRUE(MainThread::IsCurrent());
  bool elsewhere = true;
  std::thread([&elsewhere] { elsewhere = MainThread::IsCurrent(); }).join();
  EXPECT_FALSE(elsewhere);
}

#ifndef NDEBUG
// Objects, routines and tweens stop the process, naming the call, when another thread uses them.
TEST(MainThreadDeathTest, ObjectsRoutinesAndTweensRefuseOtherThreads) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(MainThread::IsCurrent());  // this thread asks first, as the engine's boot does
  const auto elsewhere = [](void (*call)()) { std::thread(call).join(); };
  EXPECT_DEATH(elsewhere([] { GameObject::Create("x"); }), "making an object is main-thread only");
  EXPECT_DEATH(elsewhere([] { Routines::StopEverything(); }), "Routines::StopEverything is main");
  EXPECT_DEATH(elsewhere([] { Tweens::KillAll(); }), "Tweens::KillAll is main");
  EXPECT_DEATH(elsewhere([] { (void)Tween().active(); }), "a tween handle is main");
}
#endif

}  // namespace
}  // namespace platform
