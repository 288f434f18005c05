// Float trigonometry evaluated in double precision. A float argument is exact in a double, the
// reduction modulo pi/2 is exact integer arithmetic on the argument's bits against the bits of
// 2/pi, and the polynomials are truncated Taylor series whose dropped terms lie far below a
// float's last place, so the double result rounds to the correctly rounded float except where the
// true value lies within about 1e-16 of a halfway point. Every step is an IEEE double operation in
// a fixed order: this file is compiled without floating-point contraction, so no compiler may fuse
// a multiply and an add, and the bits are the same on every target.
#include "platform/portable_math.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kQuarterPi = 0.785398163397448309616;

std::uint32_t Bits(float x) {
  std::uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// The bits of 2/pi after the binary point, 32 to a word, behind one word of zeros so that a
// window may start before the point.
constexpr std::uint32_t kTwoOverPi[] = {0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1,
                                        0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB,
                                        0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

// 32 bits of 2/pi from bit `first` on (bit 1 is the first after the binary point).
std::uint64_t TwoOverPiBits(int first) {
  const int at = first + 31;
  const int word = at / 32, shift = at % 32;
  const std::uint64_t hi = kTwoOverPi[word], lo = kTwoOverPi[word + 1];
  return shift == 0 ? hi : ((hi << shift) | (lo >> (32 - shift))) & 0xFFFFFFFFu;
}

struct Reduced {
  double r;    // the argument less a multiple of pi/2, in -pi/4..pi/4
  unsigned q;  // that multiple, modulo 4
};

// |x| = m * 2^e with m a 24-bit integer; x * 2/pi modulo 4 is m times the 96 bits of 2/pi from
// bit e - 1 on (earlier bits give multiples of 4), a 120-bit product whose 94 low bits are the
// fraction. The bits of 2/pi beyond the window move the fraction by less than 2^-70.
Reduced Reduce(std::uint32_t absBits) {
  const int e = static_cast<int>(absBits >> 23) - 150;
  const std::uint64_t m = (absBits & 0x7FFFFFu) | 0x800000u;
  const std::uint64_t p0 = m * TwoOverPiBits(e + 63);
  const std::uint64_t p1 = m * TwoOverPiBits(e + 31) + (p0 >> 32);
  const std::uint64_t p2 = m * TwoOverPiBits(e - 1) + (p1 >> 32);
  unsigned q = static_cast<unsigned>(p2 >> 30) & 3u;
  const std::uint64_t fraction =
      ((p2 & 0x3FFFFFFFu) << 34) | ((p1 & 0xFFFFFFFFu) << 2) | ((p0 & 0xFFFFFFFFu) >> 30);
  // Read as signed, the fraction is in -1/2..1/2 of a quadrant; a negative one belongs to the
  // next multiple.
  std::int64_t signedFraction;
  std::memcpy(&signedFraction, &fraction, sizeof signedFraction);
  if (signedFraction < 0) q = (q + 1) & 3u;
  constexpr double kQuadrantPerUnit = kHalfPi / 18446744073709551616.0;  // pi/2 * 2^-64
  return {static_cast<double>(signedFraction) * kQuadrantPerUnit, q};
}

// Taylor series of sin and cos on |r| <= pi/4: the first term left out is below 1e-19 there.
double SinPoly(double r) {
  const double z = r * r;
  if (z == 0.0) return r;  // keeps the sign of a zero, which r * z * p would lose
  const double p =
      -1.0 / 6.0 +
      z * (1.0 / 120.0 +
           z * (-1.0 / 5040.0 +
                z * (1.0 / 362880.0 +
                     z * (-1.0 / 39916800.0 +
                          z * (1.0 / 6227020800.0 +
                               z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0)))))));
  return r + r * z * p;
}

double CosPoly(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 2.0 +
      z * (1.0 / 24.0 + z * (-1.0 / 720.0 +
                             z * (1.0 / 40320.0 + z * (-1.0 / 3628800.0 +
                                                       z * (1.0 / 479001600.0 +
                                                            z * (-1.0 / 87178291200.0 +
                                                                 z * (1.0 / 20922789888000.0)))))));
  return 1.0 + z * p;
}

// The argument reduced for sin and cos, or none (r = x, q = 0) within pi/4 of zero.
Reduced ReduceForTrig(float x) {
  const std::uint32_t absBits = Bits(x) & 0x7FFFFFFFu;
  if (absBits <= 0x3F490FDAu) return {static_cast<double>(x), 0};  // |x| < pi/4
  Reduced red = Reduce(absBits);
  if (Bits(x) >> 31) {
    // sin(-x) = -sin(x), cos(-x) = cos(x): reduce |x|, then mirror: -(q pi/2 + r).
    red.r = -red.r;
    red.q = (4u - red.q) & 3u;
  }
  return red;
}

bool NotFinite(float x) { return (Bits(x) & 0x7FFFFFFFu) >= 0x7F800000u; }

// atan(j/16) for j = 0..16.
constexpr double kAtanSixteenths[] = {0.0,
                                      0.06241880999595734847397911,
                                      0.1243549945467614350313548,
                                      0.185347949995694764886026,
                                      0.2449786631268641541720825,
                                      0.3028848683749714055605561,
                                      0.3587706702705722203959201,
                                      0.4124104415973873068997913,
                                      0.4636476090008061162142562,
                                      0.512389460310737706666601,
                                      0.5585993153435624359715082,
                                      0.6022873461349641816821227,
                                      0.6435011087932843868028092,
                                      0.68231655487474807825643,
                                      0.7188299996216245054170142,
                                      0.7531512809621943895247394,
                                      kQuarterPi};

// atan(u) for u in 0..1: atan(u) = atan(c) + atan((u - c) / (1 + u c)) with c the nearest
// sixteenth, which leaves an argument below 1/32 for a short series.
double AtanUnit(double u) {
  const int j = static_cast<int>(u * 16.0 + 0.5);
  const double c = j / 16.0;
  const double v = (u - c) / (1.0 + u * c);
  const double z = v * v;
  const double p =
      -1.0 / 3.0 + z * (1.0 / 5.0 + z * (-1.0 / 7.0 + z * (1.0 / 9.0 + z * (-1.0 / 11.0))));
  return kAtanSixteenths[j] + (v + v * z * p);
}

// atan(t) for t >= 0, infinity included.
double AtanNonNegative(double t) { return t > 1.0 ? kHalfPi - AtanUnit(1.0 / t) : AtanUnit(t); }

float WithSignOf(double magnitude, float sign) {
  const auto f = static_cast<float>(magnitude);
  return (Bits(sign) >> 31) ? -f : f;
}

double Abs(float x) { return static_cast<double>((Bits(x) >> 31) ? -x : x); }

}  // namespace

float Sin(float x) {
  if (NotFinite(x)) return x - x;
  const Reduced red = ReduceForTrig(x);
  switch (red.q) {
    case 0:
      return static_cast<float>(SinPoly(red.r));
    case 1:
      return static_cast<float>(CosPoly(red.r));
    case 2:
      return static_cast<float>(-SinPoly(red.r));
    default:
      return static_cast<float>(-CosPoly(red.r));
  }
}

float Cos(float x) {
  if (NotFinite(x)) return x - x;
  const Reduced red = ReduceForTrig(x);
  switch (red.q) {
    case 0:
      return static_cast<float>(CosPoly(red.r));
    case 1:
      return static_cast<float>(-SinPoly(red.r));
    case 2:
      return static_cast<float>(-CosPoly(red.r));
    default:
      return static_cast<float>(SinPoly(red.r));
  }
}

void SinCos(float x, float& sine, float& cosine) {
  if (NotFinite(x)) {
    sine = cosine = x - x;
    return;
  }
  const Reduced red = ReduceForTrig(x);
  const double s = SinPoly(red.r), c = CosPoly(red.r);
  const double sines[4] = {s, c, -s, -c};
  const double cosines[4] = {c, -s, -c, s};
  sine = static_cast<float>(sines[red.q]);
  cosine = static_cast<float>(cosines[red.q]);
}

float Tan(float x) {
  if (NotFinite(x)) return x - x;
  const Reduced red = ReduceForTrig(x);
  const double s = SinPoly(red.r), c = CosPoly(red.r);
  return static_cast<float>((red.q & 1u) ? -c / s : s / c);
}

float Atan(float x) {
  if (x != x) return x + x;
  return WithSignOf(AtanNonNegative(Abs(x)), x);
}

float Atan2(float y, float x) {
  if (x != x || y != y) return x + y;
  const double ax = Abs(x), ay = Abs(y);
  const bool xNegative = (Bits(x) >> 31) != 0;
  double a;
  if (ay == 0.0)
    return WithSignOf(xNegative ? kPi : 0.0, y);
  else if (ax == 0.0)
    a = kHalfPi;
  else if (NotFinite(x) && NotFinite(y))
    a = kQuarterPi;
  else
    a = AtanNonNegative(ay / ax);  // an infinite y gives pi/2, an infinite x gives 0
  return WithSignOf(xNegative ? kPi - a : a, y);
}

float Asin(float x) {
  if (x != x) return x + x;
  const double d = Abs(x);
  if (d > 1.0) return (x - x) / (x - x);
  // 1 - d and 1 + d are exact, so the cosine is as good as one rounding and one root allow.
  const double c = __builtin_sqrt((1.0 - d) * (1.0 + d));
  return WithSignOf(AtanNonNegative(d / c), x);
}

float Acos(float x) {
  if (x != x) return x + x;
  const double d = Abs(x);
  if (d > 1.0) return (x - x) / (x - x);
  const double s = __builtin_sqrt((1.0 - d) * (1.0 + d));
  const double a = AtanNonNegative(s / d);  // x = 0 gives s / 0 = infinity: pi/2
  return static_cast<float>(x < 0.0f ? kPi - a : a);
}

}  // namespace platform
