/*
 * Splits proxies between crowd_ and others_ while both feed the one cache, pairs_. A created or
 * moved proxy has its leaf walked against the trees it may pair with, and a crowd leaf is never
 * walked against crowd_. Calls on a proxy are first routed by its stage, which tells the tree that
 * owns it, while queries visit both trees. Pairs are added at once, but those whose bounds have
 * parted wait for calculateOverlappingPairs.
 */
#include "physics/crowd_broadphase.h"

#include <new>

namespace platform {

namespace {

// The tree broadphase numbers the stages of its own proxies from 0; the crowd's are marked apart.
constexpr int kCrowdStage = -1;

// Adds the pair of every two leaves the walk meets; the cache applies the layer filter.
struct PairAdder : btDbvt::ICollide {
  PairAdder(btOverlappingPairCache& cache, int& newPairs) : pairs(cache), added(newPairs) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa == pb) return;
    pairs.addOverlappingPair(pa, pb);
    // Counts each attempt, even a pair the cache already holds or filters out. The tree broadphase
    // takes this number as a lower bound on how many pairs its next cleanup examines.
    ++added;
  }
  btOverlappingPairCache& pairs;
  int& added;
};

// Drops the pair of the walk's two leaves, if there is one.
struct PairDropper : btDbvt::ICollide {
  PairDropper(btOverlappingPairCache& cache, btDispatcher* d) : pairs(cache), dispatcher(d) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa != pb) pairs.removeOverlappingPair(pa, pb, dispatcher);
  }
  btOverlappingPairCache& pairs;
  btDispatcher* dispatcher;
};

// Hands each leaf to a broadphase callback (a ray callback is one too).
struct LeafVisitor : btDbvt::ICollide {
  explicit LeafVisitor(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

// Given a cache, the tree broadphase uses it without owning it. pairs_ is declared before others_,
// so it is built first and destroyed last.
CrowdBroadphase::CrowdBroadphase() : others_(&pairs_) {}

CrowdBroadphase::~CrowdBroadphase() {
  // Bodies are removed from the world before it goes, so no crowd leaf is left here.
  crowd_.clear();
}

// Membership is read from the stage, not from the filter group, so changing the crowd groups later
// does not send an existing proxy to the wrong tree.
bool CrowdBroadphase::InCrowd(const btBroadphaseProxy* proxy) const {
  return static_cast<const btDbvtProxy*>(proxy)->stage == kCrowdStage;
}

bool CrowdBroadphase::Moved(const btDbvtProxy& proxy, const btDbvtNode* leaf,
                            const btDbvtVolume& before) {
  // The old leaf is only compared by address and never read, since the move may have freed it. The
  // bounds are compared too because an update can keep the same node and change its volume.
  return proxy.leaf != leaf || NotEqual(proxy.leaf->volume, before);
}

void CrowdBroadphase::PairWithOthers(const btDbvtProxy& crowd) {
  PairAdder adder(pairs_, others_.m_newpairs);
  // others_ keeps its proxies in two sets, one for those moved lately and one for those at rest,
  // and a crowd body can meet either. An empty set has a null root, which the walk accepts.
  for (btDbvt& set : others_.m_sets) set.collideTTpersistentStack(set.m_root, crowd.leaf, adder);
  // A crowd move does not pass through others_, so the flag must be set here or the cleanup would
  // skip the pairs this move has left behind.
  others_.m_needcleanup = true;
}

void CrowdBroadphase::ForgetPairs(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  if (!InCrowd(absproxy)) {
    pairs_.removeOverlappingPairsContainingProxy(absproxy, dispatcher);
    return;
  }
  const auto* proxy = static_cast<const btDbvtProxy*>(absproxy);
  PairDropper dropper(pairs_, dispatcher);
  for (btDbvt& set : others_.m_sets) set.collideTTpersistentStack(set.m_root, proxy->leaf, dropper);
}

// Sets no cleanup flag: others_ raises it itself when it moves a leaf, and a new proxy has no
// stale pairs.
void CrowdBroadphase::PairWithCrowd(const btDbvtProxy& other) {
  PairAdder adder(pairs_, others_.m_newpairs);
  crowd_.collideTTpersistentStack(crowd_.m_root, other.leaf, adder);
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  if (!CrowdGroup(collisionFilterGroup)) {
    auto* proxy = static_cast<btDbvtProxy*>(others_.createProxy(aabbMin, aabbMax, shapeType,
                                                                userPtr, collisionFilterGroup,
                                                                collisionFilterMask, dispatcher));
    // others_ has already paired the proxy within its own sets; only the crowd is left to test.
    PairWithCrowd(*proxy);
    return proxy;
  }
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  // One numbering for both trees: the pair cache tells proxies apart by it.
  proxy->m_uniqueId = ++others_.m_gid;
  // The proxy joins none of the stage lists of others_, so that broadphase never shifts it between
  // its sets.
  proxy->stage = kCrowdStage;
  // The leaf must exist before PairWithOthers, which walks with it. It starts with the exact
  // bounds, without a margin.
  proxy->leaf = crowd_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
  PairWithOthers(*proxy);
  return proxy;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  if (!InCrowd(absproxy)) {
    others_.destroyProxy(absproxy, dispatcher);
    return;
  }
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  crowd_.remove(proxy->leaf);
  // The pairs must go before the proxy's memory does, or the cache would keep pointers to a freed
  // proxy.
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  proxy->~btDbvtProxy();
  btAlignedFree(proxy);
}

bool CrowdBroadphase::MoveCrowd(btDbvtProxy& proxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, bool force) {
  const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool moved = false;
  // Bounds that no longer touch the old leaf count as a jump: the leaf takes the exact new bounds,
  // with no margin. A forced move does the same.
  if (force || !Intersect(proxy.leaf->volume, aabb)) {
    btDbvtVolume bounds = aabb;
    crowd_.update(proxy.leaf, bounds);
    moved = true;
  } else if (NotEqual(aabb, proxy.leaf->volume)) {
    // As the tree broadphase does: the leaf is remade, with the margin, only once the bounds
    // leave it.
    btDbvtVolume grown = aabb;
    // Gives false while the leaf still contains the bounds, which spares the caller a pair walk.
    // The zero velocity means the leaf is not stretched along the direction of travel. The call
    // may enlarge its argument, hence the copy.
    moved = crowd_.update(proxy.leaf, grown, btVector3(0, 0, 0), gDbvtMargin);
  }
  // The exact bounds are stored even when the leaf stays as it was, so getAabb reports them and
  // not the leaf's wider volume.
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  return moved;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (InCrowd(proxy)) {
    // An unchanged leaf needs no walk: its pairs were made when it last changed, and a body of the
    // other tree that moves into it adds the pair from its own side.
    if (MoveCrowd(*proxy, aabbMin, aabbMax, false)) PairWithOthers(*proxy);
    return;
  }
  const btDbvtNode* leaf = proxy->leaf;
  // Copied, because the call below can rewrite this volume or free its node.
  const btDbvtVolume before = leaf->volume;
  others_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (Moved(*proxy, leaf, before)) PairWithCrowd(*proxy);
}

void CrowdBroadphase::setAabbForceUpdate(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                         const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (InCrowd(proxy)) {
    MoveCrowd(*proxy, aabbMin, aabbMax, true);
    PairWithOthers(*proxy);
    return;
  }
  others_.setAabbForceUpdate(proxy, aabbMin, aabbMax, dispatcher);
  // Not guarded by Moved, so that pairs dropped by ForgetPairs come back even when the bounds have
  // not changed.
  PairWithCrowd(*proxy);
}

void CrowdBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                              btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  others_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  LeafVisitor visitor(callback);
  btDbvt::rayTest(crowd_.m_root, rayFrom, rayTo, visitor);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  others_.aabbTest(aabbMin, aabbMax, callback);
  LeafVisitor visitor(callback);
  crowd_.collideTV(crowd_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), visitor);
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The percentage is applied to the leaf count: 250 leaves at 10 percent give 1 + 2500 / 100 = 26
  // passes. The added 1 keeps the tree improving a little when the share rounds down to zero.
  crowd_.optimizeIncremental(1 + (crowd_.m_leaves * others_.m_dupdates) / 100);
  // Optimising, staging and the cleanup of stale pairs, crowd pairs included.
  others_.calculateOverlappingPairs(dispatcher);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  others_.getBroadphaseAabb(aabbMin, aabbMax);
  // A root's volume encloses all its leaves, so merging it is enough; with no crowd the bounds of
  // others_ stand alone.
  if (!crowd_.m_root) return;
  aabbMin.setMin(crowd_.m_root->volume.Mins());
  aabbMax.setMax(crowd_.m_root->volume.Maxs());
}

}  // namespace platform
