#pragma once
// The world's broadphase in two trees. Bullet's tree broadphase walks every pair of overlapping
// bounds and only then asks the layer filter; a heap of coins whose layer ignores itself made
// that most of the physics step. Bodies of the crowd layers (layers that never meet each other)
// live in a tree of their own: a moved crowd body is tested against the other tree only, any other
// moved body against both. Both trees share one pair cache, whose stale pairs the other tree's
// broadphase cleans up as it does its own.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace platform {

class CrowdBroadphase : public btBroadphaseInterface {
 public:
  CrowdBroadphase();
  ~CrowdBroadphase() override;
  CrowdBroadphase(const CrowdBroadphase&) = delete;
  CrowdBroadphase& operator=(const CrowdBroadphase&) = delete;

  /// The filter groups (one bit per layer) whose new proxies go to the crowd tree.
  void SetCrowdGroups(std::uint32_t groups) { crowdGroups_ = groups; }
  bool InCrowd(const btBroadphaseProxy* proxy) const;  ///< whether the proxy is in the crowd tree
  /// True when a proxy of `group` belongs in the crowd tree.
  bool CrowdGroup(int group) const {
    return (static_cast<std::uint32_t>(group) & crowdGroups_) != 0;
  }
  /// Drops the pairs of `proxy`: for a crowd proxy those its bounds meet in the other tree (a pair
  /// left from bounds that have since parted goes at the tree's next cleanup), else all of them.
  void ForgetPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher);
  /// Moves the proxy's bounds and makes its pairs, even when the bounds stayed in its margin.
  void setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                          const btVector3& aabbMax, btDispatcher* dispatcher);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

 private:
  // Updates a crowd proxy's leaf; with `force` even inside its margin. True when it moved.
  bool MoveCrowd(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 bool force);
  void PairWithOthers(const btDbvtProxy& crowd);  // the crowd leaf against both other sets
  void PairWithCrowd(const btDbvtProxy& other);   // another leaf against the crowd tree
  // The leaf and bounds of a proxy of the other tree before a move, to tell whether it moved.
  static bool Moved(const btDbvtProxy& proxy, const btDbvtNode* leaf, const btDbvtVolume& before);

  btHashedOverlappingPairCache pairs_;
  btDbvtBroadphase others_;
  btDbvt crowd_;
  std::uint32_t crowdGroups_ = 0;
};

}  // namespace platform
