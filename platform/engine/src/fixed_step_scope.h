#pragma once
// The fixed step, and the scope that marks the span of one, during which Time::deltaTime reads
// as the fixed step.

namespace platform {

/// The physics step in seconds; kept in double so the schedule, counted in steps, does not drift.
inline constexpr double kFixedStep = 0.02;

class FixedStepScope {
 public:
  FixedStepScope();
  ~FixedStepScope();
  FixedStepScope(const FixedStepScope&) = delete;
  FixedStepScope& operator=(const FixedStepScope&) = delete;
};

}  // namespace platform
