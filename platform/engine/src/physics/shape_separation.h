#pragma once
// A cheap proof that two convex shapes are apart: their projections on a few axes (the boxes'
// face normals, the cylinders' axes, the line between their centres) are compared with a gap to
// spare. Each shape is taken as the box, cylinder or sphere its margin fits inside, so a pair
// found apart is apart; a pair not found apart may still be, and is left to GJK.
#include <btBulletCollisionCommon.h>

namespace platform {

/// True when shapes `a` and `b` at these poses are provably more than `gap` apart. Only boxes,
/// upright cylinders and spheres are judged; any other shape is never found apart.
bool ShapesApart(const btCollisionShape& a, const btTransform& aAt, const btCollisionShape& b,
                 const btTransform& bAt, btScalar gap);

}  // namespace platform
