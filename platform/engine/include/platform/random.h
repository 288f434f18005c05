#pragma once
// Seeded random numbers; the same seed gives the same sequence on every run.
#include <cstdint>

#include "platform/math.h"

namespace platform {

class Random {
 public:
  static void InitState(std::uint64_t seed);  ///< restarts the sequence from `seed`
  static float Range(float min, float max);   ///< float in the closed range [min, max]
  static int Range(int min, int max);         ///< integer in the half-open range [min, max)
  static Vec2 insideUnitCircle();             ///< a point inside the unit circle
  static float value();                       ///< float in [0, 1]
};

}  // namespace platform
