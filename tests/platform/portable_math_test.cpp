// The portable trigonometry against long-double references: within one unit in the last place
// over a table of hard arguments (near multiples of pi/2, the ends of the reduction, huge and
// subnormal values) and over random floats of every magnitude, with C's special values, and the
// sine-cosine pair giving exactly the bits of the two single functions.
#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <random>
#include <vector>

#include "platform/math.h"

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

std::uint32_t Bits(float x) {
  std::uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

float FromBits(std::uint32_t u) {
  float x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// The distance of `got` from the true value in units of the float spacing at the true value.
double UlpError(float got, long double truth) {
  int exponent;
  std::frexp(truth, &exponent);
  const long double ulp = std::ldexp(1.0L, std::max(exponent - 24, -149));
  return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / ulp);
}

struct Unary {
  const char* name;
  float (*ours)(float);
  long double (*truth)(long double);
  float low, high;  // the domain random arguments are drawn from (all floats when both are 0)
};

const Unary kUnary[] = {
    {"sin", Sin, [](long double x) { return std::sin(x); }, 0, 0},
    {"cos", Cos, [](long double x) { return std::cos(x); }, 0, 0},
    {"tan", Tan, [](long double x) { return std::tan(x); }, 0, 0},
    {"atan", Atan, [](long double x) { return std::atan(x); }, 0, 0},
    {"asin", Asin, [](long double x) { return std::asin(x); }, -1, 1},
    {"acos", Acos, [](long double x) { return std::acos(x); }, -1, 1},
};

// Arguments that stress the reduction and the polynomials' ends: the floats either side of small
// multiples of pi/2 and pi/4, the largest argument left unreduced, values near 1 for the arc
// functions, and huge and subnormal ones.
std::vector<float> HardArguments() {
  std::vector<float> out = {0.7853981f, 0.78539819f, 1e-3f,  0.1f,   0.5f,        0.99999994f,
                            1.0f,       1.00000012f, 2.0f,   10.0f,  100.0f,      1e4f,
                            1e6f,       8388608.0f,  1e10f,  1e20f,  1e30f,       1.7e38f,
                            FLT_MAX,    FLT_MIN,     1e-40f, 1e-45f, 0.41421356f, 0.0312f,
                            0.03125f,   0.96875f,    22.0f,  355.0f, 103993.0f,   1.5707964f};
  for (int k = 1; k <= 64; ++k)
    for (const long double step : {1.5707963267948966192L, 0.78539816339744830962L}) {
      const auto near = static_cast<float>(k * step);
      out.push_back(std::nextafter(near, 0.0f));
      out.push_back(near);
      out.push_back(std::nextafter(near, kInf));
    }
  const std::size_t count = out.size();
  for (std::size_t i = 0; i < count; ++i) out.push_back(-out[i]);
  return out;
}

// Random floats: uniform bit patterns (every magnitude alike) over the whole range, uniform values
// over a function's narrow domain.
std::vector<float> RandomArguments(const Unary& f, int count) {
  std::mt19937 random(20270102);
  std::vector<float> out;
  std::uniform_real_distribution<float> inDomain(f.low, f.high);
  std::uniform_real_distribution<float> nearZero(-8.0f, 8.0f);
  for (int i = 0; i < count; ++i) {
    if (f.low != f.high) {
      out.push_back(inDomain(random));
      continue;
    }
    const float any = FromBits(static_cast<std::uint32_t>(random()));
    out.push_back(std::isfinite(any) ? any : nearZero(random));
    out.push_back(nearZero(random));
  }
  return out;
}

TEST(PortableMath, UnaryFunctionsAreWithinOneUlpOfTheTrueValue) {
  const std::vector<float> hard = HardArguments();
  for (const Unary& f : kUnary) {
    std::vector<float> args = RandomArguments(f, 20000);
    args.insert(args.end(), hard.begin(), hard.end());
    double worst = 0;
    float worstAt = 0;
    for (const float x : args) {
      if (f.low != f.high && (x < f.low || x > f.high)) continue;
      const double err = UlpError(f.ours(x), f.truth(x));
      if (err > worst) worst = err, worstAt = x;
    }
    EXPECT_LE(worst, 1.0) << f.name << " at " << worstAt;
  }
}

TEST(PortableMath, Atan2IsWithinOneUlpInEveryQuadrant) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < 20000; ++i) {
    points.emplace_back(coordinate(random), coordinate(random));
    // Far apart magnitudes: the ratio near zero and near infinity.
    points.emplace_back(FromBits(static_cast<std::uint32_t>(random()) & 0x7F7FFFFFu),
                        FromBits(static_cast<std::uint32_t>(random()) & 0xFF7FFFFFu));
  }
  for (const float y : {1e-30f, 1.0f, 3e30f})
    for (const float x : {-1e-30f, -2.0f, 2.0f, 1e30f}) points.emplace_back(y, x);
  double worst = 0;
  for (const auto& [y, x] : points) {
    const double err = UlpError(Atan2(y, x), std::atan2(static_cast<long double>(y), x));
    ASSERT_LE(err, 1.0) << "atan2(" << y << ", " << x << ")";
    worst = std::max(worst, err);
  }
  EXPECT_GT(worst, 0.0);  // the references are not all exact floats: the measure measures
}

TEST(PortableMath, SpecialValuesFollowC) {
  const float pi = 3.14159265f, halfPi = 1.57079633f, quarterPi = 0.785398163f;
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"sin(+0)", Sin(0.0f), 0.0f},
      {"sin(-0)", Sin(-0.0f), -0.0f},
      {"cos(-0)", Cos(-0.0f), 1.0f},
      {"tan(-0)", Tan(-0.0f), -0.0f},
      {"atan(-0)", Atan(-0.0f), -0.0f},
      {"atan(+inf)", Atan(kInf), halfPi},
      {"atan(-inf)", Atan(-kInf), -halfPi},
      {"asin(-0)", Asin(-0.0f), -0.0f},
      {"asin(1)", Asin(1.0f), halfPi},
      {"asin(-1)", Asin(-1.0f), -halfPi},
      {"acos(1)", Acos(1.0f), 0.0f},
      {"acos(-1)", Acos(-1.0f), pi},
      {"acos(-0)", Acos(-0.0f), halfPi},
      {"atan2(+0, +0)", Atan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", Atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", Atan2(0.0f, -0.0f), pi},
      {"atan2(-0, -0)", Atan2(-0.0f, -0.0f), -pi},
      {"atan2(-0, -1)", Atan2(-0.0f, -1.0f), -pi},
      {"atan2(+0, 1)", Atan2(0.0f, 1.0f), 0.0f},
      {"atan2(1, -0)", Atan2(1.0f, -0.0f), halfPi},
      {"atan2(-1, +0)", Atan2(-1.0f, 0.0f), -halfPi},
      {"atan2(+inf, +inf)", Atan2(kInf, kInf), quarterPi},
      {"atan2(-inf, -inf)", Atan2(-kInf, -kInf), -3.0f * quarterPi},
      {"atan2(inf, 5)", Atan2(kInf, 5.0f), halfPi},
      {"atan2(-5, inf)", Atan2(-5.0f, kInf), -0.0f},
      {"atan2(5, -inf)", Atan2(5.0f, -kInf), pi},
  };
  for (const Case& c : cases) EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << " = " << c.got;

  const float nans[] = {Sin(kInf),   Sin(-kInf), Cos(kInf),         Tan(-kInf),
                        Sin(kNan),   Cos(kNan),  Atan(kNan),        Asin(1.0000001f),
                        Acos(-2.0f), Asin(kInf), Atan2(kNan, 1.0f), Atan2(1.0f, kNan)};
  for (const float n : nans) EXPECT_TRUE(std::isnan(n));
}

TEST(PortableMath, SinCosGivesTheBitsOfSinAndCos) {
  std::vector<float> args = HardArguments();
  const std::vector<float> more = RandomArguments(kUnary[0], 5000);
  args.insert(args.end(), more.begin(), more.end());
  for (const float x : args) {
    float s, c;
    SinCos(x, s, c);
    ASSERT_EQ(Bits(s), Bits(Sin(x))) << x;
    ASSERT_EQ(Bits(c), Bits(Cos(x))) << x;
  }
}

// The engine's rotations keep GLM's formulas: GLM's own, whose sinf, cosf and acosf this
// executable answers with the portable functions, gives the same bits.
TEST(PortableMath, AngleAxisAndSlerpGiveGlmsBits) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-7.0f, 7.0f), unit(0.0f, 1.0f);
  for (int i = 0; i < 500; ++i) {
    const float a = angle(random), b = angle(random), t = unit(random);
    const Vec3 axis = glm::normalize(Vec3(unit(random), unit(random) - 0.5f, 0.3f));
    const Quat p = AngleAxis(a, axis), q = AngleAxis(b, Vec3(0, 1, 0));
    const Quat glmP = glm::angleAxis(a, axis);
    ASSERT_EQ(Bits(p.w), Bits(glmP.w)) << a;
    ASSERT_EQ(Bits(p.x), Bits(glmP.x)) << a;
    // Far apart, nearly equal (the linear branch) and opposite hemispheres (the shorter arc).
    for (const Quat& to : {q, AngleAxis(a + 1e-4f, axis), -q}) {
      const Quat s = Slerp(p, to, t), g = glm::slerp(p, to, t);
      for (int k = 0; k < 4; ++k) ASSERT_EQ(Bits(s[k]), Bits(g[k])) << a << " " << b << " " << t;
    }
  }
}

}  // namespace
}  // namespace platform
