// The overlap test of trigger pairs: a hand's sphere against a coin's cylinder near its faces and
// its rim, a zone's box against a tilted coin, and compound shapes part by part.
#include "physics/trigger_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace platform {
namespace {

// A coin 2 cm across and 4 mm thick, turned `tilt` radians about X, at the origin.
struct Coin {
  explicit Coin(float tilt = 0.0f) {
    shape.setMargin(0.001f);  // the world keeps margins within half a part's thinnest extent
    object.setCollisionShape(&shape);
    btTransform at;
    at.setIdentity();
    at.setRotation(btQuaternion(btVector3(1, 0, 0), tilt));
    object.setWorldTransform(at);
  }
  btCylinderShape shape{btVector3(0.01f, 0.002f, 0.01f)};
  btCollisionObject object;
};

struct Placed {
  Placed(std::unique_ptr<btCollisionShape> s, btVector3 at) : shape(std::move(s)) {
    object.setCollisionShape(shape.get());
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
  }
  std::unique_ptr<btCollisionShape> shape;
  btCollisionObject object;
};

Placed Sphere(float radius, btVector3 at) { return {std::make_unique<btSphereShape>(radius), at}; }

struct SphereCase {
  const char* name;
  float radius;
  btVector3 at;
  bool overlaps;
};

TEST(TriggerOverlap, ASphereMeetsACoinOnlyWhereTheirShapesReach) {
  const float diagonal = 0.005f / std::sqrt(2.0f);
  const SphereCase cases[] = {
      {"above the face, touching", 0.01f, {0, 0.0119f, 0}, true},
      {"above the face, apart", 0.01f, {0, 0.0121f, 0}, false},
      {"beside the rim, touching", 0.01f, {0.0199f, 0, 0}, true},
      {"beside the rim, apart", 0.01f, {0.0201f, 0, 0}, false},
      {"off the edge, touching",
       0.005f,
       {0.01f + diagonal * 0.99f, 0.002f + diagonal * 0.99f, 0},
       true},
      {"off the edge, apart",
       0.005f,
       {0.01f + diagonal * 1.01f, 0.002f + diagonal * 1.01f, 0},
       false},
      {"centre inside", 0.001f, {0.005f, 0, 0.005f}, true},
  };
  Coin coin;
  for (const SphereCase& c : cases) {
    Placed hand = Sphere(c.radius, c.at);
    EXPECT_EQ(ShapesOverlap(hand.object, coin.object), c.overlaps) << c.name;
    EXPECT_EQ(ShapesOverlap(coin.object, hand.object), c.overlaps) << c.name << ", swapped";
  }
}

TEST(TriggerOverlap, ABoxMeetsATiltedCoinAndACompoundMeetsThroughAnyPart) {
  // Standing on its rim, the coin reaches 1 cm up: a box whose bottom is 9 mm up meets it, one at
  // 11 mm does not.
  Coin standing(static_cast<float>(M_PI / 2));
  Placed low{std::make_unique<btBoxShape>(btVector3(0.05f, 0.01f, 0.05f)), {0, 0.019f, 0}};
  Placed high{std::make_unique<btBoxShape>(btVector3(0.05f, 0.01f, 0.05f)), {0, 0.021f, 0}};
  low.shape->setMargin(0.005f);
  high.shape->setMargin(0.005f);
  EXPECT_TRUE(ShapesOverlap(low.object, standing.object));
  EXPECT_FALSE(ShapesOverlap(high.object, standing.object));
  // A coin whose centre is in the box, or near its rounded edge, or far off.
  for (const auto& [at, overlaps] :
       {std::pair{btVector3(0.04f, 0, 0.04f), true}, std::pair{btVector3(0.05f, 0, 0.05f), true},
        std::pair{btVector3(0.5f, 0.019f, 0), false}}) {
    low.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), -at));
    EXPECT_EQ(ShapesOverlap(low.object, standing.object), overlaps) << at.x();
    EXPECT_EQ(ShapesOverlap(standing.object, low.object), overlaps) << at.x();
  }

  auto pair = std::make_unique<btCompoundShape>();
  btSphereShape near(0.005f), far(0.005f);
  pair->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(1, 0, 0)), &far);
  pair->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.006f, 0)), &near);
  Placed compound{std::move(pair), {0, 0, 0}};
  Coin coin;
  EXPECT_TRUE(ShapesOverlap(compound.object, coin.object));
  compound.object.setWorldTransform(
      btTransform(btQuaternion::getIdentity(), btVector3(0, 0.01f, 0)));
  EXPECT_FALSE(ShapesOverlap(coin.object, compound.object));
}

}  // namespace
}  // namespace platform
