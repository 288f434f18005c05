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

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (the engine's convention).
Quat EulerDegrees(Vec3 degrees);
/// Euler angles in degrees (0..360) of a rotation, inverse of EulerDegrees.
Vec3 ToEulerDegrees(Quat q);

}  // namespace platform
