#pragma once
// Contacts of an upright cylinder with a box. A cylinder standing over a face of the box (every
// part of it over the flat of the face, clear of the rounded edges), or sunk a little way through
// it, touches it where its end caps' rims do: each rim is sampled around, and its lowest point and
// the three a quarter turn from it are measured against the face's plane, a few hundred
// operations where GJK takes thousands (a coin lying or rolling on a floor); a cylinder that has
// hardly moved against the box since its points were made keeps them, measured again by the
// manifold's refresh. Every other pose is left to Bullet's convex algorithm, with the same
// persistent manifold.
#include <btBulletCollisionCommon.h>

namespace platform {

/// Makes the cylinder–box algorithm; `swapped` for pairs whose first body is the box.
struct CylinderBoxCreateFunc : btCollisionAlgorithmCreateFunc {
  explicit CylinderBoxCreateFunc(bool swapped) { m_swapped = swapped; }
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override;
};

/// The contact candidates of a cylinder over a face: points on the face (world), their depths
/// (negative inside the box) and the face's outward normal (world).
struct FaceContacts {
  btVector3 points[8];
  btScalar depths[8];
  int count = 0;
  btVector3 normal;
};

/// True when the cylinder stands over a face of the box as above; then fills `out`.
bool OverFace(const btCylinderShape& cylinder, const btTransform& cylinderAt, const btBoxShape& box,
              const btTransform& boxAt, FaceContacts& out);

}  // namespace platform
