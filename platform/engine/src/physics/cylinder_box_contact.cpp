#include "physics/cylinder_box_contact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace platform {

namespace {

// The rim of each end cap is sampled at this many angles: the lowest sample stands within half a
// millimetre of the rim's lowest point for a coin 4.4 cm across.
constexpr int kSpokes = 16;

// A coin that has moved less than this against the box since its points were made keeps them:
// the manifold's refresh measures their depths again, and new points are made once it has moved
// more (m, and the cosine of the turn of its axis).
constexpr btScalar kStillDistance = 0.001f;
constexpr btScalar kStillAxisCos = 0.9999f;

struct Spokes {
  Spokes() {
    for (int j = 0; j < kSpokes; ++j) {
      const double angle = 2.0 * M_PI * j / kSpokes;
      cos[j] = static_cast<btScalar>(std::cos(angle));
      sin[j] = static_cast<btScalar>(std::sin(angle));
    }
  }
  btScalar cos[kSpokes];
  btScalar sin[kSpokes];
};

const Spokes& SpokeTable() {
  static const Spokes spokes;
  return spokes;
}

class CylinderBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CylinderBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                       bool swapped)
      : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {
    // In the pair's order, as the convex algorithm reports its points.
    manifold_ =
        m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
  }

  ~CylinderBoxAlgorithm() override {
    if (fallback_) {
      fallback_->~btConvexConvexAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override {
    const btCollisionObjectWrapper* cylinder = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* box = swapped_ ? body0 : body1;
    result->setPersistentManifold(manifold_);
    const btTransform pose = box->getWorldTransform().inverseTimes(cylinder->getWorldTransform());
    if (pointsPose_ && manifold_->getNumContacts() > 0 && StillSince(pose)) {
      result->refreshContactPoints();
      return;
    }
    pointsPose_ = false;
    FaceContacts contacts;
    if (OverFace(*static_cast<const btCylinderShape*>(cylinder->getCollisionShape()),
                 cylinder->getWorldTransform(),
                 *static_cast<const btBoxShape*>(box->getCollisionShape()),
                 box->getWorldTransform(), contacts)) {
      // A point is given on the pair's second body, with the normal from it to the first.
      const btScalar reach = manifold_->getContactBreakingThreshold();
      const btVector3& n = contacts.normal;
      for (int i = 0; i < contacts.count; ++i) {
        const btScalar depth = contacts.depths[i];
        if (depth >= reach) continue;
        if (swapped_)
          result->addContactPoint(-n, contacts.points[i] + n * depth, depth);
        else
          result->addContactPoint(n, contacts.points[i], depth);
      }
      pointsPose_ = true;
      madeAt_ = pose;
    } else {
      Fallback(body0, body1).processCollision(body0, body1, info, result);
    }
    result->refreshContactPoints();
  }

  // The world dispatches discretely and sweeps fast bodies itself, so a pair's own time of impact
  // is not asked for; it comes from Bullet's convex algorithm once the pair has one.
  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override {
    return fallback_ ? fallback_->calculateTimeOfImpact(body0, body1, info, result) : 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    manifolds.push_back(manifold_);
  }

 private:
  // Whether the cylinder stands in the box's frame within the still tolerances of `madeAt_`.
  bool StillSince(const btTransform& pose) const {
    const btVector3 axis = pose.getBasis().getColumn(1);
    const btVector3 spoke = pose.getBasis().getColumn(0);
    return (pose.getOrigin() - madeAt_.getOrigin()).length2() < kStillDistance * kStillDistance &&
           axis.dot(madeAt_.getBasis().getColumn(1)) > kStillAxisCos &&
           spoke.dot(madeAt_.getBasis().getColumn(0)) > kStillAxisCos;
  }

  // Bullet's convex algorithm on the same manifold, made the first time a pose needs it (most
  // coins over a floor never do).
  btConvexConvexAlgorithm& Fallback(const btCollisionObjectWrapper* body0,
                                    const btCollisionObjectWrapper* body1) {
    if (!fallback_) {
      static btGjkEpaPenetrationDepthSolver penetration;
      btCollisionAlgorithmConstructionInfo info(m_dispatcher, 1);
      info.m_manifold = manifold_;
      void* memory = m_dispatcher->allocateCollisionAlgorithm(sizeof(btConvexConvexAlgorithm));
      fallback_ =
          new (memory) btConvexConvexAlgorithm(manifold_, info, body0, body1, &penetration, 0, 3);
    }
    return *fallback_;
  }

  bool swapped_;
  btPersistentManifold* manifold_ = nullptr;
  btConvexConvexAlgorithm* fallback_ = nullptr;
  bool pointsPose_ = false;  // the manifold's points were made over a face at `madeAt_`
  btTransform madeAt_;       // the cylinder in the box's frame when they were
};

}  // namespace

btCollisionAlgorithm* CylinderBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CylinderBoxAlgorithm));
  return new (memory) CylinderBoxAlgorithm(info, body0, body1, m_swapped);
}

bool OverFace(const btCylinderShape& cylinder, const btTransform& cylinderAt, const btBoxShape& box,
              const btTransform& boxAt, FaceContacts& out) {
  out.count = 0;
  if (cylinder.getUpAxis() != 1) return false;
  // In the box's frame.
  const btMatrix3x3 toBox = boxAt.getBasis().transpose() * cylinderAt.getBasis();
  const btVector3 centre = boxAt.invXform(cylinderAt.getOrigin());
  const btVector3 axis = toBox.getColumn(1);
  const btVector3 half = box.getHalfExtentsWithMargin();
  // The face the centre is nearest to leaving the box through, or farthest outside.
  int k = 0;
  btScalar out_k = -1e30f;
  for (int i = 0; i < 3; ++i) {
    const btScalar beyond = std::fabs(centre[i]) - half[i];
    if (beyond > out_k) {
      out_k = beyond;
      k = i;
    }
  }
  const btVector3 extents = cylinder.getHalfExtentsWithMargin();
  const btScalar margin = cylinder.getMargin();
  const btScalar rim = extents.x() - margin;
  const btScalar height = extents.y() - margin;
  if (out_k < -rim) return false;  // sunk too deep to say through which face it goes out
  // The whole cylinder must stand over the flat of the face, inside the rounding of its edges.
  for (int i = 0; i < 3; ++i) {
    if (i == k) continue;
    const btScalar along = std::fabs(axis[i]);
    const btScalar reach =
        height * along + rim * std::sqrt(std::max(btScalar(0), 1 - along * along)) + margin;
    if (std::fabs(centre[i]) + reach > half[i] - box.getMargin()) return false;
  }
  const btScalar side = centre[k] < 0 ? btScalar(-1) : btScalar(1);
  btVector3 face(0, 0, 0);
  face[k] = side;
  const btVector3 u = toBox.getColumn(0) * rim;
  const btVector3 w = toBox.getColumn(2) * rim;
  const Spokes& spokes = SpokeTable();
  for (const btScalar end : {btScalar(1), btScalar(-1)}) {
    const btVector3 cap = centre + axis * (end * height);
    // The cap's rim sampled at kSpokes angles; the lowest and the three a quarter turn apart.
    // Only the depth along the face's normal is compared, so only that component is summed (in
    // the order the whole-vector sum takes, giving the same value).
    btScalar lowest = 1e30f;
    int first = 0;
    const btScalar capK = cap[k];
    const btScalar uK = u[k];
    const btScalar wK = w[k];
    for (int j = 0; j < kSpokes; ++j) {
      const btScalar d = side * (capK + uK * spokes.cos[j] + wK * spokes.sin[j]);
      if (d < lowest) {
        lowest = d;
        first = j;
      }
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
      const int j = (first + quarter * kSpokes / 4) % kSpokes;
      const btVector3 p = cap + u * spokes.cos[j] + w * spokes.sin[j];
      btVector3 onFace = p;
      onFace[k] = side * half[k];
      out.points[out.count] = boxAt(onFace);
      out.depths[out.count] = side * p[k] - margin - half[k];
      ++out.count;
    }
  }
  out.normal = boxAt.getBasis() * face;
  return true;
}

}  // namespace platform
