#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a value just below 360 can round back up to 360.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat EulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat x = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat y = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat z = glm::angleAxis(r.z, Vec3(0, 0, 1));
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
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999995f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: only y + z (or y - z) is defined; put it all in y.
    z = 0.0f;
    y = std::atan2(at(0, 1) * sx, at(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace platform
