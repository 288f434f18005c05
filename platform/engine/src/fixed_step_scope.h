#pragma once
// Marks the span of one fixed step, during which Time::deltaTime reads as the fixed step.

namespace platform {

class FixedStepScope {
 public:
  FixedStepScope();
  ~FixedStepScope();
  FixedStepScope(const FixedStepScope&) = delete;
  FixedStepScope& operator=(const FixedStepScope&) = delete;
};

}  // namespace platform
