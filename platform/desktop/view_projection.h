#pragma once
// The matrices that draw what the main camera sees, matching the camera's own screen-to-world
// conversion: a point the camera's ScreenToWorldPoint gives for a screen pixel is drawn at that
// pixel. The camera looks along +Z with +Y up (a left-handed view); GL looks along -Z, so the view
// mirrors Z and front faces wind clockwise on screen.
#include "platform/camera.h"
#include "platform/math.h"

namespace desktop {

/// View matrix of a camera pose: world to GL eye space.
platform::Mat4 ViewMatrix(platform::Vec3 position, platform::Quat rotation);
/// Projection with a vertical field of view in degrees and width / height `aspect`.
platform::Mat4 ProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip);
/// Projection times view for `camera` on a screen of `aspect`, with the camera's vertical view on
/// the current screen.
platform::Mat4 ViewProjectionOf(const platform::Camera& camera, float aspect);
/// The screen point (pixels, origin bottom-left) of a world point under `viewProjection` on a
/// screen of `width` × `height`; false when the point is behind the camera.
bool WorldToScreen(const platform::Mat4& viewProjection, platform::Vec3 world, float width,
                   float height, platform::Vec2& screen);

}  // namespace desktop
