/*
 * Checks that log entries reach the registered sinks with their type and game time, also when
 * several threads log at once. Sinks are registered by pointer, so the tests remove theirs before
 * the local objects end.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/time.h"

namespace platform {
namespace {

TEST(Log, EntriesReachEverySinkWithTypeAndGameTime) {
  Time::Reset();
  CaptureSink first, second;
  Log::AddSink(&first);
  Log::AddSink(&second);
  Log::AddSink(&first);  // adding twice still delivers once
  Log::Info("started");
  Engine::RunFrame(0.5);
  Log::Warning("low fill");
  // The second sink has the first two entries by now and misses the error and the exception: 2
  // against 4.
  Log::RemoveSink(&second);
  Log::Error("no ad");
  Log::Exception("thrown");
  Log::RemoveSink(&first);
  Log::Info("nobody listens");

  ASSERT_EQ(first.entries.size(), 4u);
  EXPECT_EQ(second.entries.size(), 2u);
  EXPECT_EQ(first.entries[0].time, 0.0);
  // No frame has run since the warning, so the clock still shows the time it was logged at.
  EXPECT_EQ(first.entries[1].time, Time::timeAsDouble());
  EXPECT_GT(first.entries[1].time, 0.0);
  EXPECT_TRUE(first.Contains("low", LogType::Warning));
  EXPECT_FALSE(first.Contains("low", LogType::Error));
  EXPECT_TRUE(first.Contains("thrown", LogType::Exception));
  EXPECT_TRUE(first.Contains("no ad"));
  EXPECT_FALSE(first.Contains("nobody"));
  Time::Reset();
}

TEST(Log, TypeNames) {
  EXPECT_STREQ(Log::TypeName(LogType::Info), "info");
  EXPECT_STREQ(Log::TypeName(LogType::Warning), "warning");
  EXPECT_STREQ(Log::TypeName(LogType::Error), "error");
  EXPECT_STREQ(Log::TypeName(LogType::Exception), "exception");
}

TEST(Log, WorkerThreadsMayLogAtOnce) {
  CaptureSink sink;
  Log::AddSink(&sink);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([] {
      for (int i = 0; i < 500; ++i) Log::Info("worker");
    });
  // Joining first means that no worker is still logging when the sink is removed and read; 4 × 500
  // gives 2000.
  for (auto& t : workers) t.join();
  Log::RemoveSink(&sink);
  EXPECT_EQ(sink.entries.size(), 2000u);
}

}  // namespace
}  // namespace platform
