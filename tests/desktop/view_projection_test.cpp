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
// taps pick what the player sees, on screens of the authored shape, taller and wider.
TEST_F(ViewProjection, DrawsThePointsTheCameraPicksAtTheirPixels) {
  platform::GameObject& obj = platform::GameObject::Create("Camera");
  auto& camera = obj.AddComponent<platform::Camera>();
  camera.fieldOfView = 50.0f;
  obj.transform().SetLocalPosition(Vec3(1.0f, 9.0f, -7.0f));
  obj.transform().SetLocalRotation(platform::EulerDegrees(Vec3(48.0f, 15.0f, 0.0f)));
  const Vec2 screens[] = {{1080.0f, 1920.0f}, {1080.0f, 2340.0f}, {3413.0f, 1920.0f}};
  for (const Vec2 size : screens) {
    platform::EngineBackend::SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    const platform::Mat4 vp = desktop::ViewProjectionOf(camera, size.x / size.y);
    const Vec2 shares[] = {{0.5f, 0.5f}, {0.01f, 0.01f}, {0.93f, 0.94f}, {0.28f, 0.78f}};
    for (const Vec2 share : shares) {
      const Vec2 p = share * size;
      for (float depth : {1.0f, 12.0f, 80.0f}) {
        const Vec3 world = camera.ScreenToWorldPoint(Vec3(p, depth));
        Vec2 screen;
        ASSERT_TRUE(desktop::WorldToScreen(vp, world, size.x, size.y, screen));
        EXPECT_NEAR(screen.x, p.x, 0.05f) << size.x << "x" << size.y << " " << p.x << "," << p.y;
        EXPECT_NEAR(screen.y, p.y, 0.05f) << size.x << "x" << size.y << " " << p.x << "," << p.y;
      }
    }
    // A point behind the camera is not on the screen.
    Vec2 screen;
    EXPECT_FALSE(desktop::WorldToScreen(vp, camera.ScreenToWorldPoint(Vec3(size * 0.5f, -5.0f)),
                                        size.x, size.y, screen));
  }
}

// A screen narrower than the authored shape sees the same width of the world (so nothing at the
// sides is lost) and more above and below; a wider one the same height and more at the sides.
TEST_F(ViewProjection, AScreenOfAnyShapeSeesAtLeastTheAuthoredView) {
  platform::GameObject& obj = platform::GameObject::Create("Camera");
  auto& camera = obj.AddComponent<platform::Camera>();
  const auto extent = [&](int width, int height) {
    platform::EngineBackend::SetScreenSize(width, height);
    const Vec3 low = camera.ScreenToWorldPoint(Vec3(0.0f, 0.0f, 10.0f));
    const Vec3 high = camera.ScreenToWorldPoint(
        Vec3(static_cast<float>(width), static_cast<float>(height), 10.0f));
    return Vec2(high.x - low.x, high.y - low.y);
  };
  const Vec2 authored = extent(1080, 1920);
  const Vec2 tall = extent(1080, 2340);
  const Vec2 wide = extent(3413, 1920);
  EXPECT_NEAR(tall.x, authored.x, 1e-3f);
  EXPECT_NEAR(tall.y, authored.y * 2340.0f / 1920.0f, 1e-3f);
  EXPECT_NEAR(wide.y, authored.y, 1e-3f);
  EXPECT_NEAR(wide.x, authored.x * (3413.0f / 1920.0f) / (1080.0f / 1920.0f), 1e-3f);
}

}  // namespace
