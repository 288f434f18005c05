// The shortcuts that spare GJK must be right: over many random poses of a zone's box or a wall
// against a coin (and a hand's sphere against a wall), a pair proven apart is apart by GJK's
// distance (which never falls short of the true one), a pair GJK finds overlapping overlaps, and
// a pair found touching that GJK calls apart is touching by a dense sampling of the coin: GJK's
// distance between a box and a cylinder can run several millimetres long.
#include "physics/shape_separation.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "physics/trigger_overlap.h"

namespace platform {
namespace {

// The distance between the two shapes with their margins, negative when they overlap.
btScalar GjkDistance(const btConvexShape& a, const btTransform& aAt, const btConvexShape& b,
                     const btTransform& bAt) {
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = bAt.getOrigin() - aAt.getOrigin();
  if (btGjkEpaSolver2::Distance(&a, aAt, &b, bAt, guess, result))
    return result.distance - a.getMargin() - b.getMargin();
  return -1;  // the cores overlap
}

btTransform RandomPose(std::mt19937& random, float spread) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  btQuaternion turn(unit(random), unit(random), unit(random), unit(random) + 1.5f);
  turn.normalize();
  return btTransform(turn, btVector3(unit(random), unit(random), unit(random)) * spread);
}

// Upper bounds on the distance between two shapes' cores, from points spread through one of
// them; they come within a fraction of a millimetre of the true ones.
btScalar SampledDistance(const btCylinderShape& cylinder, const btTransform& cylinderAt,
                         const btBoxShape& box, const btTransform& boxAt) {
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const btVector3 barrel = cylinder.getHalfExtentsWithoutMargin();
  btScalar best = 1e9f;
  for (int turn = 0; turn < 360; ++turn)
    for (int level = 0; level <= 8; ++level)
      for (int ring = 0; ring <= 8; ++ring) {
        const btScalar angle = static_cast<btScalar>(turn) * SIMD_2_PI / 360;
        const btScalar radius = barrel.x() * static_cast<btScalar>(ring) / 8;
        const btVector3 local(radius * std::cos(angle),
                              barrel.y() * (static_cast<btScalar>(level) / 4 - 1),
                              radius * std::sin(angle));
        const btVector3 p = boxAt.invXform(cylinderAt * local);
        btVector3 q = p;
        for (int i = 0; i < 3; ++i) q[i] = std::clamp(q[i], -core[i], core[i]);
        best = std::min(best, (p - q).length());
      }
  return best;
}

btScalar SampledDistance(const btBoxShape& box, const btTransform& boxAt, const btVector3& point) {
  constexpr int kSteps = 60;
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  btScalar best = 1e9f;
  for (int x = 0; x <= kSteps; ++x)
    for (int y = 0; y <= kSteps; ++y)
      for (int z = 0; z <= kSteps; ++z) {
        const btVector3 grid(static_cast<btScalar>(x), static_cast<btScalar>(y),
                             static_cast<btScalar>(z));
        const btVector3 local = core * (grid * (btScalar(2) / kSteps) - btVector3(1, 1, 1));
        best = std::min(best, (boxAt * local - point).length());
      }
  return best;
}

TEST(ShapeSeparation, ShortcutsAgreeWithGjkOverRandomPoses) {
  std::mt19937 random(7);
  btCylinderShape coin(btVector3(0.022f, 0.006f, 0.022f));
  coin.setMargin(0.003f);
  btBoxShape zone(btVector3(0.015f, 0.03f, 0.1f));
  zone.setMargin(0.0075f);
  btBoxShape wall(btVector3(0.01f, 0.08f, 0.12f));
  wall.setMargin(0.005f);
  btSphereShape hand(0.09f);
  const struct {
    const char* name;
    btConvexShape* a;
    btConvexShape* b;
  } pairs[] = {{"zone and coin", &zone, &coin},
               {"wall and coin", &wall, &coin},
               {"hand and wall", &hand, &wall}};
  constexpr btScalar kTolerance = 1e-4f;
  constexpr btScalar kGap = 0.004f;
  for (const auto& pair : pairs) {
    int apart = 0, decided = 0;
    for (int i = 0; i < 4000; ++i) {
      const btTransform aAt = RandomPose(random, 0.05f);
      const btTransform bAt = RandomPose(random, 0.15f);
      const btScalar distance = GjkDistance(*pair.a, aAt, *pair.b, bAt);
      if (ShapesApart(*pair.a, aAt, *pair.b, bAt, kGap)) {
        ++apart;
        EXPECT_GT(distance, kGap) << pair.name << " pose " << i;
      }
      if (std::fabs(distance) < kTolerance) continue;
      ++decided;
      btCollisionObject a, b;
      a.setCollisionShape(pair.a);
      a.setWorldTransform(aAt);
      b.setCollisionShape(pair.b);
      b.setWorldTransform(bAt);
      const bool overlaps = ShapesOverlap(a, b);
      EXPECT_EQ(ShapesOverlap(b, a), overlaps) << pair.name << " pose " << i;
      if (distance < 0) {
        EXPECT_TRUE(overlaps) << pair.name << " pose " << i;
      } else if (overlaps) {
        const btScalar sampled =
            pair.b == &coin
                ? SampledDistance(coin, bAt, *static_cast<btBoxShape*>(pair.a), aAt)
                : SampledDistance(*static_cast<btBoxShape*>(pair.b), bAt, aAt.getOrigin());
        EXPECT_LT(sampled, pair.a->getMargin() + pair.b->getMargin() + 5e-4f)
            << pair.name << " pose " << i << ": GJK " << distance;
      }
    }
    // The poses reach both ways, and the shortcut proves most far pairs apart.
    EXPECT_GT(apart, 1000) << pair.name;
    EXPECT_GT(decided, 3900) << pair.name;
  }
}

}  // namespace
}  // namespace platform
