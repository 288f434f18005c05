// A coin tilted over a floor must be touched at its lowest rim point, whichever way it is turned
// about its own axis: the deepest contact is within the rim sampling's fraction of a millimetre
// of the true lowest point's depth, and never deeper than it.
#include "physics/cylinder_box_contact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

TEST(CylinderBoxContactTest, DeepestContactIsTheTiltedRimsLowestPoint) {
  const btScalar margin = 0.001f;
  const btScalar radius = 0.022f;
  const btScalar halfHeight = 0.003f;
  btCylinderShape coin(btVector3(radius, halfHeight, radius));
  coin.setMargin(margin);
  const btVector3 floorHalf(1.0f, 0.1f, 1.0f);
  btBoxShape floor(floorHalf);
  floor.setMargin(margin);
  const btTransform floorAt(btQuaternion::getIdentity(), btVector3(0.3f, -0.1f, 0.2f));
  const btScalar rim = radius - margin;
  const btScalar height = halfHeight - margin;
  const btScalar sunk = 0.0005f;
  const float degrees = static_cast<float>(M_PI / 180.0);
  for (const float tilt : {0.0f, 5.0f, 20.0f, 40.0f}) {
    for (const float lean : {0.0f, 70.0f, 200.0f}) {
      for (const float spin : {0.0f, 11.0f, 37.0f, 100.0f, 263.0f}) {
        const std::string pose = "tilt " + std::to_string(tilt) + " lean " + std::to_string(lean) +
                                 " spin " + std::to_string(spin);
        const btVector3 leanAxis(std::cos(lean * degrees), 0.0f, std::sin(lean * degrees));
        const btQuaternion turn = btQuaternion(leanAxis, tilt * degrees) *
                                  btQuaternion(btVector3(0, 1, 0), spin * degrees);
        const btScalar lowest = height * std::cos(tilt * degrees) + rim * std::sin(tilt * degrees);
        const btVector3 centre(0.25f, 0.0f + lowest + margin - sunk, 0.1f);
        FaceContacts contacts;
        ASSERT_TRUE(OverFace(coin, btTransform(turn, centre), floor, floorAt, contacts)) << pose;
        ASSERT_EQ(contacts.count, 8) << pose;
        const btScalar deepest = *std::min_element(contacts.depths, contacts.depths + 8);
        EXPECT_GE(deepest, -sunk - 1e-5f) << pose;
        EXPECT_LE(deepest, -sunk + 3e-4f) << pose;
        EXPECT_NEAR(contacts.normal.y(), 1.0f, 1e-6f) << pose;
      }
    }
  }
}

}  // namespace
}  // namespace platform
