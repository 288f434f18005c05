#pragma once
// Cameras: virtual camera set-ups (exactly one active at a time) and the main camera, which
// follows the active set-up (blending over `Camera::blendTime`), with screen-to-world and
// screen-to-ray conversions.
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

/// A camera set-up: the pose of its object and a field of view. The most recently enabled set-up
/// whose object is active is the active one.
class VirtualCamera : public Component {
 public:
  CATBOX_COMPONENT(VirtualCamera)
  VirtualCamera() = default;
  VirtualCamera(const VirtualCamera&) = default;
  ~VirtualCamera() override;
  void OnEnable() override;
  void OnDisable() override;
  float fieldOfView = 60.0f;  ///< vertical field of view in degrees
};

/// The main camera of the scene. It looks along its transform's +Z with +Y up; screen points are
/// pixels of Input's screen size, origin bottom-left.
class Camera : public Component {
 public:
  CATBOX_COMPONENT(Camera)
  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override;
  void Awake() override;
  void OnDestroy() override;
  float fieldOfView = 60.0f;
  float nearClip = 0.1f;
  float farClip = 500.0f;
  float blendTime = 0.5f;  ///< seconds to blend to a newly active set-up
  /// The narrowest screen shape (width / height) that sees the whole width `fieldOfView` gives
  /// at that shape: a narrower screen widens the vertical view so that width stays in sight.
  float narrowestAspect = 9.0f / 16.0f;

  static Camera* main();  ///< the scene's main camera (the last one woken and alive), or null
  /// The active virtual camera (the last enabled one), or null.
  static VirtualCamera* ActiveVirtualCamera();
  /// The tangent of half the vertical view on the current screen: `fieldOfView`'s, or wider on
  /// a screen narrower than `narrowestAspect`.
  float TanHalfVerticalView() const;
  /// The world point at `screen` (pixels) and `screen.z` units in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;  ///< the ray from the camera through a screen point
  /// The screen point (pixels) of a world point, with z its depth in front of the camera; the
  /// inverse of ScreenToWorldPoint.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Moves towards the active set-up (frame step 5): a cut to the first set-up it follows and
  /// when blendTime <= 0, else an ease-in-out blend over blendTime game seconds.
  void FollowActive(float dt);

 private:
  // Set-up being followed; compared, never dereferenced, so a destroyed one is harmless.
  const VirtualCamera* following_ = nullptr;
  float blendProgress_ = 1.0f;
  Vec3 blendFromPosition_{0.0f};
  Quat blendFromRotation_{1, 0, 0, 0};
  float blendFromFieldOfView_ = 60.0f;
};

}  // namespace platform
