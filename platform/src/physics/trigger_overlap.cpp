#include "physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A sphere against an upright (local Y) cylinder: the point of the cylinder nearest the sphere's
// centre is the centre clamped to the cylinder's radius and half height.
bool SphereMeetsCylinder(const btSphereShape& sphere, const btTransform& sphereAt,
                         const btCylinderShape& cylinder, const btTransform& cylinderAt) {
  const btVector3 half = cylinder.getHalfExtentsWithMargin();
  const btVector3 p = cylinderAt.invXform(sphereAt.getOrigin());
  const btScalar radial = std::sqrt(p.x() * p.x() + p.z() * p.z());
  const btScalar outside = std::max(radial - half.x(), btScalar(0));
  const btScalar above = std::max(std::fabs(p.y()) - half.y(), btScalar(0));
  const btScalar r = sphere.getRadius();
  return outside * outside + above * above <= r * r;
}

// A box against a cylinder (a zone against a coin), decided without GJK when the cylinder's centre
// is near enough to the box's core to be inside the rounded box, or too far for any of the
// cylinder to reach it.
enum class Quick { Overlap, Apart, Unsure };
Quick BoxNearCylinder(const btBoxShape& box, const btTransform& boxAt,
                      const btCylinderShape& cylinder, const btTransform& cylinderAt) {
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const btVector3 c = boxAt.invXform(cylinderAt.getOrigin());
  btScalar outside2 = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar d = std::max(std::fabs(c[i]) - core[i], btScalar(0));
    outside2 += d * d;
  }
  const btScalar margin = box.getMargin();
  if (outside2 <= margin * margin) return Quick::Overlap;
  const btScalar reach = margin + cylinder.getHalfExtentsWithMargin().length();
  return outside2 > reach * reach ? Quick::Apart : Quick::Unsure;
}

bool ConvexOverlap(const btConvexShape& a, const btTransform& aAt, const btConvexShape& b,
                   const btTransform& bAt) {
  // The cylinder second, so each shortcut is written once.
  if (a.getShapeType() == CYLINDER_SHAPE_PROXYTYPE && b.getShapeType() != CYLINDER_SHAPE_PROXYTYPE)
    return ConvexOverlap(b, bAt, a, aAt);
  if (b.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
    const auto& cylinder = static_cast<const btCylinderShape&>(b);
    if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
      return SphereMeetsCylinder(static_cast<const btSphereShape&>(a), aAt, cylinder, bAt);
    if (a.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const Quick quick = BoxNearCylinder(static_cast<const btBoxShape&>(a), aAt, cylinder, bAt);
      if (quick != Quick::Unsure) return quick == Quick::Overlap;
    }
  }
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = bAt.getOrigin() - aAt.getOrigin();
  if (btGjkEpaSolver2::Distance(&a, aAt, &b, bAt, guess, result))
    return result.distance <= a.getMargin() + b.getMargin();
  if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  // GJK gave up (degenerate shapes): the penetration solver decides.
  return btGjkEpaSolver2::Penetration(&a, aAt, &b, bAt, guess, result);
}

bool Overlap(const btCollisionShape& a, const btTransform& aAt, const btCollisionShape& b,
             const btTransform& bAt) {
  if (a.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(a);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      if (Overlap(*compound.getChildShape(i), aAt * compound.getChildTransform(i), b, bAt))
        return true;
    return false;
  }
  if (b.isCompound()) return Overlap(b, bAt, a, aAt);
  if (!a.isConvex() || !b.isConvex()) return false;
  return ConvexOverlap(static_cast<const btConvexShape&>(a), aAt,
                       static_cast<const btConvexShape&>(b), bAt);
}

}  // namespace

bool ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  return Overlap(*a.getCollisionShape(), a.getWorldTransform(), *b.getCollisionShape(),
                 b.getWorldTransform());
}

}  // namespace platform
