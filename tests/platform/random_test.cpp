/*
 * Checks the seeded random generator: repeatable sequences, the bounds of integer and float
 * ranges, and points drawn inside the unit circle. The generator's state is shared by all callers,
 * so tests seed it before drawing, and a replay matches only if it makes the same draws in the
 * same order.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace platform {
namespace {

// Mixes the kinds of draw, so a change in how much of the sequence one of them uses would shift
// the values after it.
std::vector<float> Draws(std::uint64_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::value());
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::Range(-3.0f, 3.0f));
    out.push_back(Random::insideUnitCircle().x);
  }
  return out;
}

TEST(Random, SameSeedGivesSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
  struct Case {
    int min, max;
  };
  // The last case holds just the smallest int, written as a subtraction because 2147483648 does
  // not fit an int.
  for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{7, 8}, Case{-2147483647 - 1, -2147483647}}) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
  // An empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(Random, IntegerRangeSpanningAllIntegersStaysInRange) {
  Random::InitState(9);
  // The width, 4294967295, overflows an int. No int lies below the minimum, so only the upper
  // bound needs checking.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(Random::Range(-2147483647 - 1, 2147483647), 2147483647);
}

TEST(Random, FloatRangeIsClosed) {
  struct Case {
    float min, max;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{0.7f, 1.4f}, Case{-10.0f, -9.5f}, Case{2.0f, 2.0f}}) {
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
    }
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, InsideUnitCircleFillsTheDisc) {
  Random::InitState(11);
  int quadrants[4] = {};
  for (int i = 0; i < 2000; ++i) {
    const Vec2 p = Random::insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    // The signs form an index from 0 to 3: a point at (-0.5, 0.5) counts in 2. An even spread puts
    // about 500 in each.
    ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
  }
  for (int q : quadrants) EXPECT_GT(q, 400);
}

// The point's coordinates are the sequence's draws in order, x first, whatever order the compiler
// evaluates a call's arguments in: otherwise the browser build and the native one part ways.
TEST(Random, InsideUnitCircleDrawsXBeforeY) {
  for (const std::uint64_t seed : {3u, 5u, 8u, 13u}) {
    Random::InitState(seed);
    const Vec2 p = Random::insideUnitCircle();
    Random::InitState(seed);
    Vec2 expected;
    // A point outside the circle costs two draws before the next try.
    do {
      expected.x = Random::Range(-1.0f, 1.0f);
      expected.y = Random::Range(-1.0f, 1.0f);
    } while (expected.x * expected.x + expected.y * expected.y > 1.0f);
    EXPECT_EQ(p.x, expected.x) << seed;
    EXPECT_EQ(p.y, expected.y) << seed;
  }
}

}  // namespace
}  // namespace platform
