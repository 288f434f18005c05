#pragma once
// Cameras: virtual camera set-ups (exactly one active at a time) and the main camera, which
// follows the active set-up (blending over `Camera::blendTime`), with screen-to-world and
// screen-to-ray conversions.
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

/// A camera set-up: the pose of its object and a field of view.
class VirtualCamera : public Component {
 public:
  CATBOX_COMPONENT(VirtualCamera)
  float fieldOfView = 60.0f;  ///< vertical field of view in degrees
};

/// The main camera of the scene.
class Camera : public Component {
 public:
  CATBOX_COMPONENT(Camera)
  void Awake() override;
  void OnDestroy() override;
  float fieldOfView = 60.0f;
  float nearClip = 0.1f;
  float farClip = 500.0f;
  float blendTime = 0.5f;  ///< seconds to blend to a newly active set-up

  static Camera* main();  ///< the scene's main camera, or null
  /// The active virtual camera (the last enabled one), or null.
  static VirtualCamera* ActiveVirtualCamera();
  /// The world point at `screen` (pixels) and `screen.z` units in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;  ///< the ray from the camera through a screen point
  /// Moves towards the active set-up (frame step 5).
  void FollowActive(float dt);
};

}  // namespace platform
