/*
 * Builds the camera's view and projection matrices and uses their product to take world points to
 * screen pixels.
 */
#include "platform/desktop/view_projection.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace desktop {

using platform::Mat4;
using platform::Vec3;

Mat4 ViewMatrix(Vec3 position, platform::Quat rotation) {
  // Inverts the pose by undoing the translation, then the rotation; the conjugate is the inverse
  // only for a unit quaternion.
  const Mat4 toCamera =
      glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4(1.0f), -position);
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * toCamera;
}

Mat4 ProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip) {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Mat4 ViewProjectionOf(const platform::Camera& camera, float aspect) {
  const platform::Transform& t = camera.transform();
  // Turns the tangent back into a full angle: a tangent of 1 gives 90 degrees.
  const float fieldOfView = glm::degrees(2.0f * std::atan(camera.TanHalfVerticalView()));
  return ProjectionMatrix(fieldOfView, aspect, camera.nearClip, camera.farClip) *
         ViewMatrix(t.position(), t.rotation());
}

bool WorldToScreen(const Mat4& viewProjection, Vec3 world, float width, float height,
                   platform::Vec2& screen) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  // w is the depth ahead of the camera; stopping here also avoids dividing by zero.
  if (clip.w <= 0.0f) return false;
  const Vec3 ndc = Vec3(clip) / clip.w;
  screen = platform::Vec2((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height);
  return true;
}

}  // namespace desktop
