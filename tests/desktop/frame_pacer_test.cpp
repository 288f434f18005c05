// The pacer of a window's presents: never two presents closer than the period on its running
// schedule, a late frame costing no more waits after it, and the period each display gets.
#include "platform/desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;

TEST(FramePacer, HoldsPresentsToThePeriodOnARunningSchedule) {
  FramePacer pacer(0.010);
  EXPECT_EQ(pacer.Delay(5.0), 0.0) << "the first frame waits for nothing";
  pacer.Presented(5.0);
  // A frame ready at once waits out the period; one ready late waits for nothing.
  EXPECT_NEAR(pacer.Delay(5.001), 0.009, 1e-12);
  EXPECT_EQ(pacer.Delay(5.012), 0.0);
  // Slightly late against the schedule: the next is still due on the schedule, not a period on.
  pacer.Presented(5.012);
  EXPECT_NEAR(pacer.Delay(5.013), 0.007, 1e-12);
  // Far behind (a stall): the schedule starts again from this present.
  pacer.Presented(5.5);
  EXPECT_NEAR(pacer.Delay(5.5), 0.010, 1e-12);
}

TEST(FramePacer, AFrameLoopThatWaitsAsToldPresentsAtTheRate) {
  // A loop whose frames take no time: one second of it presents 60 frames (plus the first).
  FramePacer pacer(1.0 / 60.0);
  double now = 0.0;
  int presents = 0;
  while (now < 1.0) {
    now += pacer.Delay(now);
    pacer.Presented(now);
    ++presents;
    now += 0.0001;
  }
  EXPECT_EQ(presents, 61);
  EXPECT_EQ(FramePacer().Delay(1.0), 0.0) << "no period, no wait";
}

TEST(FramePacer, EachDisplayGetsItsPeriod) {
  const struct {
    bool vsync;
    int hz;
    double period;
  } cases[] = {
      {false, 0, 1.0 / 60.0}, {false, 144, 1.0 / 60.0}, {true, 0, 1.0 / 60.0},
      {true, 60, 1.0 / 60.0}, {true, 144, 1.0 / 144.0}, {true, 1000, 1.0 / 240.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(desktop::PresentPeriod(c.vsync, c.hz), c.period) << c.vsync << " " << c.hz;
}

}  // namespace
