#pragma once
// Vector, quaternion and colour types shared by every layer.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An RGBA colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

/// A ray with an origin and a unit direction.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

/// Rotation by `radians` about the unit `axis` (right-handed), with the portable sine and cosine.
Quat AngleAxis(float radians, Vec3 axis);
/// Spherical interpolation from `from` (t = 0) to `to` (t = 1) along the shorter arc, linear where
/// the two are nearly equal; the portable trigonometry's bits in every build.
Quat Slerp(Quat from, Quat to, float t);
/// Rotation from Euler angles in degrees, applied Z, then X, then Y (the engine's convention).
Quat EulerDegrees(Vec3 degrees);
/// Euler angles in degrees (0..360) of a rotation, inverse of EulerDegrees.
Vec3 ToEulerDegrees(Quat q);

}  // namespace platform
