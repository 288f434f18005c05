#pragma once
// Single-precision trigonometry that gives the same bits in every build (native and browser, any
// compiler, any CPU): evaluated in double precision with exact argument reduction and fixed
// polynomials, never through the C library. Each result is within one unit in the last place of
// the true value (in practice the correctly rounded float); special values follow C's rules.

namespace platform {

/// Sine of x radians.
float Sin(float x);
/// Cosine of x radians.
float Cos(float x);
/// Sine and cosine of x radians with one argument reduction; the same bits as Sin and Cos.
void SinCos(float x, float& sine, float& cosine);
/// Tangent of x radians.
float Tan(float x);
/// Arc tangent of x, in -pi/2..pi/2.
float Atan(float x);
/// Angle of the point (x, y) from the positive x axis, in -pi..pi, with C's signed-zero rules.
float Atan2(float y, float x);
/// Arc sine of x, in -pi/2..pi/2; NaN outside -1..1.
float Asin(float x);
/// Arc cosine of x, in 0..pi; NaN outside -1..1.
float Acos(float x);

}  // namespace platform
