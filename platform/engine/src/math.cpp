#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/portable_math.h"

namespace platform {

namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a value just below 360 can round back up to 360.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

// GLM's own angleAxis and slerp call the C library's sinf, cosf and acosf, which the executable
// answers with the portable ones too; these spell the portable calls out so that the engine's
// rotations do not depend on how the program is linked.
Quat AngleAxis(float radians, Vec3 axis) {
  float s, c;
  SinCos(radians * 0.5f, s, c);
  return Quat(c, axis * s);
}

Quat Slerp(Quat from, Quat to, float t) {
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {
    to = -to;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon())
    return Quat(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t), glm::mix(from.y, to.y, t),
                glm::mix(from.z, to.z, t));
  const float angle = Acos(cosTheta);
  return (Sin((1.0f - t) * angle) * from + Sin(t * angle) * to) / Sin(angle);
}

Quat EulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat x = AngleAxis(r.x, Vec3(1, 0, 0));
  const Quat y = AngleAxis(r.y, Vec3(0, 1, 0));
  const Quat z = AngleAxis(r.z, Vec3(0, 0, 1));
  // Applied to a vector: Z first, then X, then Y.
  return y * x * z;
}

Vec3 ToEulerDegrees(Quat q) {
  // For R = Ry * Rx * Rz: m[1][2] (row 1, column 2) is -sin(x), m[0][2] = sin(y)cos(x),
  // m[2][2] = cos(y)cos(x), m[1][0] = sin(z)cos(x), m[1][1] = cos(z)cos(x). glm indexes
  // matrices by column first.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const auto at = [&m](int row, int col) { return m[col][row]; };
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  const float x = Asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999995f) {
    y = Atan2(at(0, 2), at(2, 2));
    z = Atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: only y + z (or y - z) is defined; put it all in y.
    z = 0.0f;
    y = Atan2(at(0, 1) * sx, at(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace platform
