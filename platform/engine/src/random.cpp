#include "platform/random.h"

#include <algorithm>

namespace platform {

namespace {

// PCG32 (XSH-RR, 64-bit state): small, fast and the same on every compiler and library, which the
// standard distributions are not.
class Pcg32 {
 public:
  explicit Pcg32(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
  std::uint32_t Below(std::uint32_t bound) {
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
      const std::uint32_t threshold = (0u - bound) % bound;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(Next()) * bound;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }

 private:
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state_ = 0;
};

Pcg32& generator() {
  static Pcg32 g(1);
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { generator().Seed(seed); }

float Random::value() {
  // 24 random bits over the largest 24-bit number: every float step of [0, 1], both ends included.
  return static_cast<float>(generator().Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  const float r = min + (max - min) * value();
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + generator().Below(span));
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    // x is drawn first in every build: a call's arguments have no fixed order of evaluation.
    Vec2 p;
    p.x = Range(-1.0f, 1.0f);
    p.y = Range(-1.0f, 1.0f);
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace platform
