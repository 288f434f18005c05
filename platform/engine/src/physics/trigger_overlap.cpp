#include "physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "physics/shape_separation.h"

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

// A sphere against a box: the point of the box's core nearest the sphere's centre is the centre
// clamped to the core's half extents.
bool SphereMeetsBox(const btSphereShape& sphere, const btTransform& sphereAt, const btBoxShape& box,
                    const btTransform& boxAt) {
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const btVector3 c = boxAt.invXform(sphereAt.getOrigin());
  btVector3 nearest = c;
  for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(c[i], -core[i], core[i]);
  const btScalar reach = sphere.getRadius() + box.getMargin();
  return (c - nearest).length2() <= reach * reach;
}

// A box against a cylinder (a zone against a coin), found touching without GJK: the nearest
// points of the two cores are sought by projecting onto each in turn, and any two within the
// margins' reach settle it. A few rounds find most touching pairs; the rest go to GJK.
bool BoxTouchesCylinder(const btBoxShape& box, const btTransform& boxAt,
                        const btCylinderShape& cylinder, const btTransform& cylinderAt) {
  constexpr int kRounds = 3;
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const btVector3 barrel = cylinder.getHalfExtentsWithoutMargin();
  const btScalar reach = box.getMargin() + cylinder.getMargin();
  // In the box's frame.
  const btVector3 centre = boxAt.invXform(cylinderAt.getOrigin());
  const btVector3 axis = boxAt.getBasis().transpose() * cylinderAt.getBasis().getColumn(1);
  btVector3 p = centre;
  for (int round = 0; round < kRounds; ++round) {
    btVector3 q = p;
    for (int i = 0; i < 3; ++i) q[i] = std::clamp(q[i], -core[i], core[i]);
    const btVector3 d = q - centre;
    const btScalar along = d.dot(axis);
    btVector3 radial = d - axis * along;
    const btScalar spread = radial.length();
    if (spread > barrel.x()) radial *= barrel.x() / spread;
    p = centre + axis * std::clamp(along, -barrel.y(), barrel.y()) + radial;
    if ((p - q).length2() <= reach * reach) return true;
  }
  return false;
}

bool ConvexOverlap(const btConvexShape& a, const btTransform& aAt, const btConvexShape& b,
                   const btTransform& bAt) {
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    return ConvexOverlap(b, bAt, a, aAt);
  if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return SphereMeetsBox(static_cast<const btSphereShape&>(a), aAt,
                          static_cast<const btBoxShape&>(b), bAt);
  // The cylinder second, so each shortcut is written once.
  if (a.getShapeType() == CYLINDER_SHAPE_PROXYTYPE && b.getShapeType() != CYLINDER_SHAPE_PROXYTYPE)
    return ConvexOverlap(b, bAt, a, aAt);
  if (b.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
    const auto& cylinder = static_cast<const btCylinderShape&>(b);
    if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
      return SphereMeetsCylinder(static_cast<const btSphereShape&>(a), aAt, cylinder, bAt);
    if (a.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      if (ShapesApart(a, aAt, b, bAt, 0)) return false;
      if (BoxTouchesCylinder(static_cast<const btBoxShape&>(a), aAt, cylinder, bAt)) return true;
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
