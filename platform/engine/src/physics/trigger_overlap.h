#pragma once
// Whether two colliders' shapes overlap, for trigger pairs: a yes or no without contact points or
// a persistent manifold. A sphere against a cylinder (a hand against a coin) or a box is solved
// exactly; a box against a cylinder (a zone against a coin) by a separating axis or a pair of
// near points of the two when those settle it; other convex pairs by GJK distance between the
// shapes' cores, compared with their margins; compound shapes part by part.
#include <btBulletCollisionCommon.h>

namespace platform {

/// True when the shapes of `a` and `b` at their current world poses overlap.
bool ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace platform
