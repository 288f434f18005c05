/*
 * Proves cheaply that two shapes are more than a given gap apart by looking for an axis on which
 * their extents don't meet. Each box, cylinder or sphere is reduced to a reach, and the distance
 * between centres along an axis is compared with both reaches plus the gap. One separating axis is
 * enough for true. False only means that no tried axis separates them, since edge-against-edge
 * directions are not tested.
 */
#include "physics/shape_separation.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How far a shape reaches from its centre along the unit axis `n`, margin included.
struct Reach {
  int kind = 0;
  btVector3 half{0, 0, 0};
  btMatrix3x3 basis;
  btScalar radius = 0;

  btScalar Along(const btVector3& n) const {
    switch (kind) {
      case BOX_SHAPE_PROXYTYPE:
        return std::fabs(n.dot(basis.getColumn(0))) * half.x() +
               std::fabs(n.dot(basis.getColumn(1))) * half.y() +
               std::fabs(n.dot(basis.getColumn(2))) * half.z();
      case CYLINDER_SHAPE_PROXYTYPE: {
        const btScalar axial = std::fabs(n.dot(basis.getColumn(1)));
        // Sine from cosine: with axial 0.6, radial is 0.8, so half height 1 and radius 2 reach 0.6
        // + 1.6 = 2.2. The clamp keeps rounding from handing sqrt a negative number when the axis
        // lines up.
        const btScalar radial = std::sqrt(std::max(btScalar(0), btScalar(1) - axial * axial));
        return axial * half.y() + radial * half.x();
      }
      default:
        return radius;
    }
  }
};

// On false the reach must not be used: Along would treat an unknown kind as a sphere of radius 0.
bool Judged(const btCollisionShape& shape, const btTransform& at, Reach& reach) {
  reach.kind = shape.getShapeType();
  reach.basis = at.getBasis();
  switch (reach.kind) {
    case BOX_SHAPE_PROXYTYPE:
      reach.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return true;
    case CYLINDER_SHAPE_PROXYTYPE:
      // Only Bullet's upright cylinder: its radius is the X half extent, its half height Y.
      reach.half = static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin();
      return static_cast<const btCylinderShape&>(shape).getUpAxis() == 1;
    case SPHERE_SHAPE_PROXYTYPE:
      reach.radius = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    default:
      return false;
  }
}

bool ApartAlong(const btVector3& n, const btVector3& between, const Reach& a, const Reach& b,
                btScalar gap) {
  // Needs a unit `n`, or the radius and gap would be on another scale than the projections.
  return std::fabs(n.dot(between)) > a.Along(n) + b.Along(n) + gap;
}

// The face normals of a box, or the axis of a cylinder.
bool ApartAlongAxesOf(const Reach& owner, const btVector3& between, const Reach& a, const Reach& b,
                      btScalar gap) {
  if (owner.kind == BOX_SHAPE_PROXYTYPE) {
    for (int i = 0; i < 3; ++i)
      if (ApartAlong(owner.basis.getColumn(i), between, a, b, gap)) return true;
    return false;
  }
  if (owner.kind == CYLINDER_SHAPE_PROXYTYPE)
    return ApartAlong(owner.basis.getColumn(1), between, a, b, gap);
  // A sphere has no axis of its own; the line between centres serves it.
  return false;
}

}  // namespace

bool ShapesApart(const btCollisionShape& a, const btTransform& aAt, const btCollisionShape& b,
                 const btTransform& bAt, btScalar gap) {
  Reach ra, rb;
  if (!Judged(a, aAt, ra) || !Judged(b, bAt, rb)) return false;
  const btVector3 between = bAt.getOrigin() - aAt.getOrigin();
  const btScalar length = between.length();
  // Coincident centres give no direction, and dividing by their zero length would yield NaNs.
  if (length > btScalar(0) && ApartAlong(between / length, between, ra, rb, gap)) return true;
  return ApartAlongAxesOf(ra, between, ra, rb, gap) || ApartAlongAxesOf(rb, between, ra, rb, gap);
}

}  // namespace platform
