#include "platform/time.h"

#include <atomic>

#include "fixed_step_scope.h"

namespace platform {

namespace {

// The physics step; kept in double so the fixed-step schedule does not drift.
constexpr double kFixedStep = 0.02;

// The two clocks are read from worker threads too (log entries carry the game time), so they are
// atomics; every other field is touched by the main thread only.
struct Clocks {
  std::atomic<double> time{0.0};
  std::atomic<double> realtime{0.0};
  double delta = 0.0;
  float scale = 1.0f;
  long frames = 0;
  int fixedDepth = 0;
};

Clocks clocks;

}  // namespace

float Time::deltaTime() {
  return clocks.fixedDepth > 0 ? static_cast<float>(kFixedStep) : static_cast<float>(clocks.delta);
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return clocks.time.load(std::memory_order_relaxed); }
double Time::realtimeSinceStartup() { return clocks.realtime.load(std::memory_order_relaxed); }
float Time::fixedDeltaTime() { return static_cast<float>(kFixedStep); }
float Time::timeScale() { return clocks.scale; }
void Time::SetTimeScale(float s) { clocks.scale = s; }
long Time::frameCount() { return clocks.frames; }

void Time::Advance(double realDt) {
  ++clocks.frames;
  clocks.realtime.store(realtimeSinceStartup() + realDt, std::memory_order_relaxed);
  clocks.delta = realDt * static_cast<double>(clocks.scale);
  clocks.time.store(timeAsDouble() + clocks.delta, std::memory_order_relaxed);
}

void Time::Reset() {
  clocks.time.store(0.0, std::memory_order_relaxed);
  clocks.realtime.store(0.0, std::memory_order_relaxed);
  clocks.delta = 0.0;
  clocks.scale = 1.0f;
  clocks.frames = 0;
  clocks.fixedDepth = 0;
}

FixedStepScope::FixedStepScope() { ++clocks.fixedDepth; }
FixedStepScope::~FixedStepScope() { --clocks.fixedDepth; }

}  // namespace platform
