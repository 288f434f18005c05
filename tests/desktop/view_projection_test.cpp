#include "platform/desktop/view_projection.h"

#include <gtest/gtest.h>

#include "platform/backend/engine_backend.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "support/booted_engine.h"

namespace {

using platform::Vec2;
using platform::Vec3;

class ViewProjection : public testing_support::BootedEngine {};

// What the camera's own screen-to-world conversion gives for a pixel is drawn at that pixel, so
// taps pick what the player sees.
TEST_F(ViewProjection, DrawsThePointsTheCameraPicksAtTheirPixels) {
  platform::EngineBackend::SetScreenSize(1080, 1920);
  platform::GameObject& obj = platform::GameObject::Create("Camera");
  auto& camera = obj.AddComponent<platform::Camera>();
  camera.fieldOfView = 50.0f;
  obj.transform().SetLocalPosition(Vec3(1.0f, 9.0f, -7.0f));
  obj.transform().SetLocalRotation(platform::EulerDegrees(Vec3(48.0f, 15.0f, 0.0f)));
  const platform::Mat4 vp = desktop::ViewProjectionOf(camera, 1080.0f / 1920.0f);
  const Vec2 pixels[] = {{540.0f, 960.0f}, {10.0f, 20.0f}, {1000.0f, 1800.0f}, {300.0f, 1500.0f}};
  for (const Vec2 p : pixels) {
    for (float depth : {1.0f, 12.0f, 80.0f}) {
      const Vec3 world = camera.ScreenToWorldPoint(Vec3(p, depth));
      Vec2 screen;
      ASSERT_TRUE(desktop::WorldToScreen(vp, world, 1080.0f, 1920.0f, screen));
      EXPECT_NEAR(screen.x, p.x, 0.05f) << p.x << "," << p.y << " at " << depth;
      EXPECT_NEAR(screen.y, p.y, 0.05f) << p.x << "," << p.y << " at " << depth;
    }
  }
  // A point behind the camera is not on the screen.
  Vec2 screen;
  EXPECT_FALSE(desktop::WorldToScreen(vp, camera.ScreenToWorldPoint(Vec3(540.0f, 960.0f, -5.0f)),
                                      1080.0f, 1920.0f, screen));
}

}  // namespace
