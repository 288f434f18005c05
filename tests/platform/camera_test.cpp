/*
 * Checks the camera's conversions between screen and world, and the rules that pick the main
 * camera and the active virtual camera. The projection cases pose a camera on a 1600 by 900 screen
 * and compare its rays and points with directions worked out from its rotation. The others switch
 * objects on and off, then look at which camera is chosen and how FollowActive moves the real
 * camera to the active set-up over blendTime. That choice is shared by the whole process, so
 * objects are created through Make, and TearDown destroys them before the next case.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/engine_backend.h"
#include "platform/input.h"

namespace platform {
namespace {

// From the sine and cosine together: the arc cosine of a dot product cannot tell an angle below
// 0.02 degrees from the one a dot one float step short of 1 gives.
float AngleBetween(Vec3 a, Vec3 b) {
  // Neither vector may have zero length, as normalising it would divide by zero.
  a = glm::normalize(a);
  b = glm::normalize(b);
  return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

class CameraTest : public ::testing::Test {
 protected:
  // The pixel positions in the cases depend on this size: (800, 450) is the centre and the aspect
  // ratio is 16:9.
  void SetUp() override { platform::EngineBackend::SetScreenSize(1600, 900); }
  void TearDown() override {
    for (GameObject* o : made) GameObject::Destroy(*o);
  }
  // Poses the object before the caller adds a component, so the component wakes already in place.
  // Angles are in degrees. The object is noted in made, so a test leaves its destruction to
  // TearDown.
  GameObject& Make(const char* name, Vec3 position, Vec3 euler = Vec3(0)) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(EulerDegrees(euler));
    made.push_back(&o);
    return o;
  }
  std::vector<GameObject*> made;
};

TEST_F(CameraTest, RaysFanOutFromForwardByTheFieldOfView) {
  Camera& cam = Make("Main Camera", Vec3(1, 2, 3), Vec3(10, 30, 0)).AddComponent<Camera>();
  cam.fieldOfView = 60.0f;
  const Vec3 forward = cam.transform().rotation() * Vec3(0, 0, 1);

  const Ray centre = cam.ScreenPointToRay(Vec2(800, 450));
  EXPECT_LT(glm::distance(centre.direction, forward), 1e-5f);
  // Rays start on the near plane and not at the camera's position, which for the centre ray is
  // nearClip along forward.
  EXPECT_LT(glm::distance(centre.origin, Vec3(1, 2, 3) + forward * cam.nearClip), 1e-5f);

  // The field of view is vertical: 60 degrees puts the middle of the top and bottom edges 30
  // degrees from forward.
  EXPECT_NEAR(AngleBetween(cam.ScreenPointToRay(Vec2(800, 900)).direction, forward), 30.0f, 1e-3f);
  EXPECT_NEAR(AngleBetween(cam.ScreenPointToRay(Vec2(800, 0)).direction, forward), 30.0f, 1e-3f);
  // The aspect ratio scales the tangent, not the angle: tan 30 is 0.577, times 16/9 is 1.026,
  // which gives about 45.7 degrees and not 53.3.
  const float horizontal = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 16.0f / 9.0f));
  EXPECT_NEAR(AngleBetween(cam.ScreenPointToRay(Vec2(1600, 450)).direction, forward), horizontal,
              1e-3f);
  // Screen y grows upwards, x to the right.
  const Vec3 up = cam.transform().rotation() * Vec3(0, 1, 0);
  const Vec3 right = cam.transform().rotation() * Vec3(1, 0, 0);
  EXPECT_GT(glm::dot(cam.ScreenPointToRay(Vec2(800, 900)).direction, up), 0.0f);
  EXPECT_GT(glm::dot(cam.ScreenPointToRay(Vec2(1600, 450)).direction, right), 0.0f);

  const Vec3 p = cam.ScreenToWorldPoint(Vec3(1600, 900, 10));
  EXPECT_NEAR(glm::dot(p - Vec3(1, 2, 3), forward), 10.0f, 1e-4f);  // depth along the view axis
  const Ray corner = cam.ScreenPointToRay(Vec2(1600, 900));
  // The ray's origin lies on the line from the eye to p, so the difference still points along the
  // ray although it does not start at the eye.
  EXPECT_LT(AngleBetween(p - corner.origin, corner.direction), 1e-2f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenToWorldPoint) {
  Camera& cam = Make("Main Camera", Vec3(1, 2, 3), Vec3(40, -90, 0)).AddComponent<Camera>();
  // The centre and two points near opposite corners, at depths from 0.5 to 30, so an error in
  // either axis or in the depth shows. One bound covers pixels in x and y and world units in z.
  for (const Vec3 screen : {Vec3(800, 450, 2), Vec3(12, 880, 0.5f), Vec3(1590, 3, 30)}) {
    const Vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen));
    EXPECT_LT(glm::distance(back, screen), 1e-2f) << screen.x << " " << screen.y;
  }
  // Behind the camera the depth is negative.
  const Vec3 forward = cam.transform().rotation() * Vec3(0, 0, 1);
  EXPECT_LT(cam.WorldToScreenPoint(Vec3(1, 2, 3) - forward).z, 0.0f);
}

TEST_F(CameraTest, MainIsTheLastCameraWoken) {
  Camera& first = Make("First", Vec3(0)).AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &first);
  GameObject& later = Make("Later", Vec3(0));
  // Switched off before the camera is added, since a component added to an active object wakes at
  // once and would become main here.
  later.SetActive(false);
  Camera& second = later.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &first);  // not woken while inactive
  later.SetActive(true);
  EXPECT_EQ(Camera::main(), &second);
}

TEST_F(CameraTest, TheLastEnabledSetUpIsActive) {
  VirtualCamera& a = Make("A", Vec3(0)).AddComponent<VirtualCamera>();
  VirtualCamera& b = Make("B", Vec3(0)).AddComponent<VirtualCamera>();
  EXPECT_EQ(Camera::ActiveVirtualCamera(), &b);
  b.gameObject().SetActive(false);
  EXPECT_EQ(Camera::ActiveVirtualCamera(), &a);
  b.gameObject().SetActive(true);
  EXPECT_EQ(Camera::ActiveVirtualCamera(), &b);
  // Switching off and on again moves a ahead of b, which stayed on: the latest enabling decides,
  // not the order of creation.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(Camera::ActiveVirtualCamera(), &a);
  // Disabling the component alone must withdraw it just as deactivating its object does.
  a.SetEnabled(false);
  b.gameObject().SetActive(false);
  EXPECT_EQ(Camera::ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraTest, FollowCutsToTheFirstSetUpThenBlends) {
  Camera& cam = Make("Main Camera", Vec3(0)).AddComponent<Camera>();
  cam.blendTime = 1.0f;
  VirtualCamera& park = Make("Park", Vec3(0, 0, 10), Vec3(0, 90, 0)).AddComponent<VirtualCamera>();
  park.fieldOfView = 40.0f;
  // With no earlier set-up to blend from, the camera lands exactly on the first one, although 0.02
  // s is a fraction of the 1 s blend.
  cam.FollowActive(0.02f);
  EXPECT_EQ(cam.transform().position(), Vec3(0, 0, 10));
  EXPECT_EQ(cam.fieldOfView, 40.0f);

  GameObject& fieldObject = Make("Field", Vec3(10, 0, 0));
  // Kept inactive until its field of view is set, so it becomes the active set-up only once
  // complete.
  fieldObject.SetActive(false);
  fieldObject.AddComponent<VirtualCamera>().fieldOfView = 60.0f;
  fieldObject.SetActive(true);
  cam.FollowActive(0.5f);
  // Half of the 1 s blend has passed: halfway from (0, 0, 10) to (10, 0, 0) is (5, 0, 5), and
  // halfway from 40 to 60 degrees is 50.
  EXPECT_LT(glm::distance(cam.transform().position(), Vec3(5, 0, 5)), 1e-4f);
  EXPECT_FLOAT_EQ(cam.fieldOfView, 50.0f);
  cam.FollowActive(0.5f);
  // Compared exactly, because a finished blend must end on the set-up itself and not merely near
  // it.
  EXPECT_EQ(cam.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(cam.fieldOfView, 60.0f);
  fieldObject.transform().SetLocalPosition(Vec3(20, 0, 0));  // a reached set-up is followed
  cam.FollowActive(0.02f);
  EXPECT_EQ(cam.transform().position(), Vec3(20, 0, 0));

  cam.blendTime = 0.0f;  // cuts
  // Park is still enabled, so it becomes active again and is reached within a single short step.
  fieldObject.SetActive(false);
  cam.FollowActive(0.02f);
  EXPECT_EQ(cam.transform().position(), Vec3(0, 0, 10));
}

}  // namespace
}  // namespace platform
