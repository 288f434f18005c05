#pragma once
// The world's broadphase, with the crowd apart. Bullet's tree broadphase walks every pair of
// overlapping bounds and only then asks the layer filter; a heap of coins whose layer ignores
// itself made that most of the physics step. Bodies of the crowd layers (layers that never meet
// each other) live in one tree per layer, apart from Bullet's tree of the other bodies, and every
// other body also has a leaf in a tree of its own layer. A moved crowd body is walked against the
// trees of the layers it meets only, another moved body against the crowd trees of the layers it
// meets; a parked body (no layer) has no leaf in these trees, only bounds that meet nothing. All
// share one pair cache, whose stale pairs Bullet's broadphase cleans up as it does its own.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

class CrowdBroadphase : public btBroadphaseInterface {
 public:
  CrowdBroadphase();
  ~CrowdBroadphase() override;
  CrowdBroadphase(const CrowdBroadphase&) = delete;
  CrowdBroadphase& operator=(const CrowdBroadphase&) = delete;

  /// The filter groups (one bit per layer) whose new proxies go to the crowd trees.
  void SetCrowdGroups(std::uint32_t groups) { crowdGroups_ = groups; }
  /// Steps of its last move a moving crowd proxy's bounds reach ahead, so a steady mover remakes
  /// its leaf and walks the other trees less often.
  void SetLookahead(float steps) { lookahead_ = steps; }
  bool InCrowd(const btBroadphaseProxy* proxy) const;  ///< whether the proxy is in a crowd tree
  /// The tree broadphase that holds the proxies outside the crowd.
  const btDbvtBroadphase& others() const { return others_; }
  /// True when a proxy of `group` belongs in the crowd trees.
  bool CrowdGroup(int group) const {
    return (static_cast<std::uint32_t>(group) & crowdGroups_) != 0;
  }
  /// Gives the proxy a new filter (group 0 parks it) and drops the pairs of its old one: for a
  /// crowd proxy those its bounds meet (a pair left from bounds that have since parted goes at
  /// the next cleanup), else all of them. The pairs of the new filter come with the next forced
  /// update. The proxy stays in the crowd or out of it.
  void SetFilter(btBroadphaseProxy* proxy, int group, int mask, btDispatcher* dispatcher);
  /// SetFilter, then setAabbForceUpdate to the given bounds. A crowd proxy going to another tree
  /// is put there at the new bounds at once: a leaf put in at its old bounds and then moved would
  /// be taken out again and put in at the same place, the tree as before.
  void Refilter(btBroadphaseProxy* proxy, int group, int mask, const btVector3& aabbMin,
                const btVector3& aabbMax, btDispatcher* dispatcher);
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
  static constexpr int kParked = 32;  // the tree index of proxies without a layer: none
  using Trees = std::array<btDbvt, kParked>;
  // The leaf another proxy has in the tree of its layer.
  struct ShadowLeaf {
    btDbvtNode* leaf = nullptr;
    int tree = 0;
  };
  ShadowLeaf& ShadowOf(const btBroadphaseProxy& proxy) {
    return shadowOf_[static_cast<std::size_t>(proxy.m_uniqueId)];
  }

  // Updates a crowd proxy's leaf; with `force` even inside its margin. True when it moved.
  bool MoveCrowd(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 bool force);
  void PairWithOthers(const btDbvtProxy& crowd);  // a crowd leaf against the others it meets
  void PairWithCrowd(const btDbvtProxy& other);   // another leaf against the crowd it meets
  // The shadow leaf of another proxy follows its leaf in Bullet's tree, into its layer's tree.
  void FollowOther(btDbvtProxy& other);
  // Hands `collide` each leaf of the trees of the layers in `mask` whose bounds meet `leaf`'s,
  // in the order Bullet's tree-against-tree walk meets them: the pair cache keeps that order.
  template <class Collide>
  void Walk(Trees& trees, std::uint32_t mask, const btDbvtNode* leaf, Collide& collide);
  template <class Collide>
  void WalkTree(const btDbvtNode* root, const btDbvtNode* leaf, Collide& collide);
  // Moves a leaf of `trees` from tree `from` to tree `to`, where it gets `volume`; returns the new
  // leaf, the shared parked leaf for kParked.
  btDbvtNode* Retree(Trees& trees, btDbvtNode* leaf, int from, int to, const btDbvtVolume& volume,
                     void* data);
  // The leaf and bounds of a proxy of the other tree before a move, to tell whether it moved.
  static bool Moved(const btDbvtProxy& proxy, const btDbvtNode* leaf, const btDbvtVolume& before);

  btHashedOverlappingPairCache pairs_;
  btDbvtBroadphase others_;
  Trees crowd_;                       // crowd proxies by layer
  Trees shadow_;                      // a leaf for each other proxy, by layer
  std::vector<ShadowLeaf> shadowOf_;  // by the proxies' unique ids
  std::uint32_t crowdGroups_ = 0;
  float lookahead_ = 0.0f;
  btDbvtNode parkedLeaf_;                // the leaf of every parked proxy, in no tree
  std::vector<const btDbvtNode*> walk_;  // the nodes a walk has still to visit, kept for reuse
};

}  // namespace platform
