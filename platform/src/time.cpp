/*
 * Keeps one shared set of clocks that Advance moves forward, while a live FixedStepScope makes
 * deltaTime return the physics step instead.
 */
#include "platform/time.h"

#include "fixed_step_scope.h"

namespace platform {

namespace {

// The physics step; kept in double so the fixed-step schedule does not drift.
constexpr double kFixedStep = 0.02;

struct Clocks {
  double time = 0.0;
  double realtime = 0.0;
  double delta = 0.0;
  float scale = 1.0f;
  long frames = 0;
  // A count rather than a flag, so nested scopes keep the fixed step until the outermost ends.
  int fixedDepth = 0;
};

Clocks clocks;

}  // namespace

float Time::deltaTime() {
  return clocks.fixedDepth > 0 ? static_cast<float>(kFixedStep) : static_cast<float>(clocks.delta);
}
float Time::time() { return static_cast<float>(clocks.time); }
double Time::timeAsDouble() { return clocks.time; }
double Time::realtimeSinceStartup() { return clocks.realtime; }
float Time::fixedDeltaTime() { return static_cast<float>(kFixedStep); }
float Time::timeScale() { return clocks.scale; }
void Time::SetTimeScale(float s) { clocks.scale = s; }
long Time::frameCount() { return clocks.frames; }

// Real time ignores the scale: 0.02 s at scale 0.5 adds 0.02 to realtime but 0.01 to time.
void Time::Advance(double realDt) {
  ++clocks.frames;
  clocks.realtime += realDt;
  clocks.delta = realDt * static_cast<double>(clocks.scale);
  clocks.time += clocks.delta;
}

// Needs no live FixedStepScope: the depth returns to 0 too, and that scope's end would make it -1.
void Time::Reset() { clocks = Clocks{}; }

FixedStepScope::FixedStepScope() { ++clocks.fixedDepth; }
FixedStepScope::~FixedStepScope() { --clocks.fixedDepth; }

}  // namespace platform
