/*
 * A Bullet broadphase that splits proxies into a crowd, kept in one tree per layer, and the
 * others, kept in an inner tree broadphase and mirrored as shadow leaves in per-layer trees. A
 * crowd leaf is walked against the shadow trees and a shadow leaf against the crowd trees, so two
 * crowd proxies are never paired here. Both kinds share one pair cache, and the inner broadphase
 * cleans up its stale pairs. A leaf has to be brought up to date before pairs are searched with
 * it. A proxy with filter group 0 is parked and has no leaf in the layer trees.
 */
#include "physics/crowd_broadphase.h"

#include <bit>
#include <new>

namespace platform {

namespace {

// The tree broadphase numbers the stages of its own proxies from 0; the crowd's are marked apart.
constexpr int kCrowdStage = -1;

// A crowd proxy knows the tree its leaf is in.
struct CrowdProxy : btDbvtProxy {
  CrowdProxy(const btVector3& lo, const btVector3& hi, void* user, int group, int mask)
      : btDbvtProxy(lo, hi, user, group, mask) {}
  // Index into crowd_, or kParked while `leaf` is the shared parked leaf; the two must change
  // together.
  int tree = 0;
};

// Filter groups are one layer bit each; a proxy without one is parked.
int TreeOf(int group, int parked) {
  // A group of 8, bit 3, gives tree 3.
  return group == 0 ? parked : std::countr_zero(static_cast<std::uint32_t>(group));
}

// Adds the pair of every two leaves the walk meets; the cache applies the layer filter.
struct PairAdder final : btDbvt::ICollide {
  PairAdder(btOverlappingPairCache& cache, int& newPairs) : pairs(cache), added(newPairs) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa == pb) return;
    pairs.addOverlappingPair(pa, pb);
    // Bullet's tree broadphase sizes its cleanup of stale pairs by this counter, so the pairs
    // added here must count too.
    ++added;
  }
  btOverlappingPairCache& pairs;
  int& added;
};

// Drops the pair of the walk's two leaves, if there is one.
struct PairDropper final : btDbvt::ICollide {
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

// The inner broadphase works on the shared cache, which is why its cleanup covers crowd pairs as
// well. One parkedLeaf_ stands in for the leaf of every parked proxy, so nothing may move it or
// write to it.
CrowdBroadphase::CrowdBroadphase() : others_(&pairs_) {
  // Bounds that meet nothing: the cleanup of stale pairs drops every pair of a parked proxy.
  parkedLeaf_.volume =
      btDbvtVolume::FromMM(btVector3(1e30f, 1e30f, 1e30f), btVector3(-1e30f, -1e30f, -1e30f));
  parkedLeaf_.parent = nullptr;
  parkedLeaf_.data = nullptr;
}

CrowdBroadphase::~CrowdBroadphase() {
  // Bodies are removed from the world before it goes, so no leaf is left here.
  for (btDbvt& tree : crowd_) tree.clear();
  for (btDbvt& tree : shadow_) tree.clear();
}

bool CrowdBroadphase::InCrowd(const btBroadphaseProxy* proxy) const {
  return static_cast<const btDbvtProxy*>(proxy)->stage == kCrowdStage;
}

bool CrowdBroadphase::Moved(const btDbvtProxy& proxy, const btDbvtNode* leaf,
                            const btDbvtVolume& before) {
  // The old leaf may be gone by now, so its address is only compared and its bounds come from the
  // caller's copy. Bounds that stayed within the leaf's margin leave both unchanged, and then
  // neither the shadow nor the pairs need work.
  return proxy.leaf != leaf || NotEqual(proxy.leaf->volume, before);
}

// Visits the trees of the layers set in `mask`, lowest first. A mask of 10 has bits 1 and 3: tree
// 1 is walked, 10 & 9 leaves 8, then tree 3 is walked.
template <class Collide>
void CrowdBroadphase::Walk(Trees& trees, std::uint32_t mask, const btDbvtNode* leaf,
                           Collide& collide) {
  while (mask != 0) {
    const int layer = std::countr_zero(mask);
    mask &= mask - 1;
    WalkTree(trees[static_cast<std::size_t>(layer)].m_root, leaf, collide);
  }
}

// Bullet's walk of a tree against a single leaf, without its pairs of nodes: a node is popped,
// passed over when it is the leaf itself or misses it, else its children are pushed first then
// second (so the second is visited first) or, for a leaf, handed over.
template <class Collide>
void CrowdBroadphase::WalkTree(const btDbvtNode* root, const btDbvtNode* leaf, Collide& collide) {
  if (!root) return;
  const btDbvtVolume& bounds = leaf->volume;
  // The stack is a member shared by all walks, so a Collide must not start another walk before
  // this one ends.
  walk_.clear();
  walk_.push_back(root);
  while (!walk_.empty()) {
    const btDbvtNode* node = walk_.back();
    walk_.pop_back();
    if (node == leaf || !Intersect(node->volume, bounds)) continue;
    if (node->isinternal()) {
      walk_.push_back(node->childs[0]);
      walk_.push_back(node->childs[1]);
    } else {
      collide.Process(node, leaf);
    }
  }
}

// Moves a leaf between layer trees and returns the leaf to use from now on; the caller must store
// it, since the old one is removed. kParked as `from` means there is nothing to remove, and as
// `to` it yields the shared parked leaf without reading `volume`. With the same tree on both sides
// the leaf stays as it is and `volume` is ignored.
btDbvtNode* CrowdBroadphase::Retree(Trees& trees, btDbvtNode* leaf, int from, int to,
                                    const btDbvtVolume& volume, void* data) {
  if (from == to) return leaf;
  if (from != kParked) trees[static_cast<std::size_t>(from)].remove(leaf);
  return to == kParked ? &parkedLeaf_ : trees[static_cast<std::size_t>(to)].insert(volume, data);
}

// Expects the proxy's leaf and mask to be current. A parked proxy finds nothing, because its
// leaf's bounds meet nothing.
void CrowdBroadphase::PairWithOthers(const btDbvtProxy& crowd) {
  PairAdder adder(pairs_, others_.m_newpairs);
  Walk(shadow_, static_cast<std::uint32_t>(crowd.m_collisionFilterMask), crowd.leaf, adder);
  // Crowd moves bypass others_, which would otherwise not know that pairs may have gone stale and
  // would skip its cleanup.
  others_.m_needcleanup = true;
}

void CrowdBroadphase::PairWithCrowd(const btDbvtProxy& other) {
  PairAdder adder(pairs_, others_.m_newpairs);
  // Only layers that both the proxy's mask and crowdGroups_ name are walked.
  const std::uint32_t mask = static_cast<std::uint32_t>(other.m_collisionFilterMask) & crowdGroups_;
  Walk(crowd_, mask, ShadowOf(other).leaf, adder);
}

// Must run after others_ has moved the proxy and before PairWithCrowd, which searches with the
// shadow leaf's bounds.
void CrowdBroadphase::FollowOther(btDbvtProxy& other) {
  ShadowLeaf& shadow = ShadowOf(other);
  if (shadow.tree == kParked) return;
  btDbvtVolume volume = other.leaf->volume;
  shadow_[static_cast<std::size_t>(shadow.tree)].update(shadow.leaf, volume);
}

// Drops the pairs made under the old filter and moves the leaf to the new group's tree, but looks
// for no new pairs; the forced update that follows in Refilter does that.
void CrowdBroadphase::SetFilter(btBroadphaseProxy* absproxy, int group, int mask,
                                btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (InCrowd(proxy)) {
    PairDropper dropper(pairs_, dispatcher);
    // Walks with the old mask and the old leaf, so it must come before either is replaced: the
    // proxy's pairs were found in those trees. A pair whose bounds no longer meet is missed here
    // and left to the cleanup.
    Walk(shadow_, static_cast<std::uint32_t>(proxy->m_collisionFilterMask), proxy->leaf, dropper);
    auto& crowd = static_cast<CrowdProxy&>(*proxy);
    const int tree = TreeOf(group, kParked);
    // A leaf keeps the margin it was grown by; a parked proxy has only its bounds.
    const btDbvtVolume volume = crowd.tree == kParked
                                    ? btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax)
                                    : proxy->leaf->volume;
    // `volume` is a copy because Retree removes the old leaf before it inserts the new one.
    proxy->leaf = Retree(crowd_, proxy->leaf, crowd.tree, tree, volume, proxy);
    crowd.tree = tree;
  } else {
    // This proxy may also have pairs that others_ found among its own proxies, which a walk of the
    // crowd trees would miss, so the cache is asked for all of them.
    pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    ShadowLeaf& shadow = ShadowOf(*proxy);
    const int tree = TreeOf(group, kParked);
    shadow.leaf = Retree(shadow_, shadow.leaf, shadow.tree, tree, proxy->leaf->volume, proxy);
    shadow.tree = tree;
  }
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
}

void CrowdBroadphase::Refilter(btBroadphaseProxy* absproxy, int group, int mask,
                               const btVector3& aabbMin, const btVector3& aabbMax,
                               btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  const int tree = TreeOf(group, kParked);
  // The general way serves the others, parking, and a crowd proxy that stays in its tree. What is
  // left is a crowd proxy entering a different layer tree, from another layer or from parking.
  if (!InCrowd(proxy) || tree == kParked || tree == static_cast<CrowdProxy*>(proxy)->tree) {
    SetFilter(proxy, group, mask, dispatcher);
    setAabbForceUpdate(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  auto& crowd = static_cast<CrowdProxy&>(*proxy);
  PairDropper dropper(pairs_, dispatcher);
  Walk(shadow_, static_cast<std::uint32_t>(proxy->m_collisionFilterMask), proxy->leaf, dropper);
  // The leaf goes in with its new bounds at once; the general way would insert it with the old
  // ones and then move it again within the same tree.
  proxy->leaf =
      Retree(crowd_, proxy->leaf, crowd.tree, tree, btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
  crowd.tree = tree;
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // Comes last, as it reads the leaf and the mask just set.
  PairWithOthers(*proxy);
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  if (!CrowdGroup(collisionFilterGroup)) {
    auto* proxy = static_cast<btDbvtProxy*>(others_.createProxy(aabbMin, aabbMax, shapeType,
                                                                userPtr, collisionFilterGroup,
                                                                collisionFilterMask, dispatcher));
    const auto id = static_cast<std::size_t>(proxy->m_uniqueId);
    // Slots are indexed by unique id. Crowd proxies draw on the same numbering, so their slots
    // stay unused: if ids 1 to 3 are crowd and id 4 is not, the table grows to 5. The reference
    // below is taken after the resize because growing may move the slots.
    if (shadowOf_.size() <= id) shadowOf_.resize(id + 1);
    ShadowLeaf& shadow = shadowOf_[id];
    shadow.tree = TreeOf(collisionFilterGroup, kParked);
    shadow.leaf = Retree(shadow_, nullptr, kParked, shadow.tree, proxy->leaf->volume, proxy);
    PairWithCrowd(*proxy);
    return proxy;
  }
  auto* proxy = new (btAlignedAlloc(sizeof(CrowdProxy), 16))
      CrowdProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  // One numbering for both kinds: the pair cache tells proxies apart by it.
  proxy->m_uniqueId = ++others_.m_gid;
  proxy->stage = kCrowdStage;
  proxy->tree = TreeOf(collisionFilterGroup, kParked);
  proxy->leaf =
      Retree(crowd_, nullptr, kParked, proxy->tree, btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
  PairWithOthers(*proxy);
  return proxy;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  if (!InCrowd(absproxy)) {
    ShadowLeaf& shadow = ShadowOf(*absproxy);
    // The shadow leaf points at the proxy, so it has to go before others_ frees it.
    Retree(shadow_, shadow.leaf, shadow.tree, kParked, shadow.leaf->volume, absproxy);
    shadow = ShadowLeaf{};
    others_.destroyProxy(absproxy, dispatcher);
    return;
  }
  auto* proxy = static_cast<CrowdProxy*>(absproxy);
  Retree(crowd_, proxy->leaf, proxy->tree, kParked, proxy->leaf->volume, proxy);
  // The cached pairs point at the proxy, so they are removed before its memory is released.
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  // The proxy was built by placement new in aligned memory, so it is destroyed and freed in two
  // separate steps.
  proxy->~CrowdProxy();
  btAlignedFree(proxy);
}

// Returns whether the leaf changed, which tells setAabb whether to search for pairs again.
bool CrowdBroadphase::MoveCrowd(btDbvtProxy& proxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, bool force) {
  const int treeIndex = static_cast<CrowdProxy&>(proxy).tree;
  // Only the bounds are noted; SetFilter builds the leaf from them when the proxy leaves parking.
  if (treeIndex == kParked) {
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    return false;
  }
  btDbvt& tree = crowd_[static_cast<std::size_t>(treeIndex)];
  const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool moved = false;
  // A forced update, or a jump clear of the old leaf, takes the exact bounds without margin or
  // stretch, since the last move says little about the next.
  if (force || !Intersect(proxy.leaf->volume, aabb)) {
    btDbvtVolume bounds = aabb;
    tree.update(proxy.leaf, bounds);
    moved = true;
  } else if (NotEqual(aabb, proxy.leaf->volume)) {
    // As the tree broadphase does: the leaf is remade, with the margin and stretched along the
    // last move, only once the bounds leave it.
    btDbvtVolume grown = aabb;
    // Needs the previous bounds, so it comes before they are overwritten below. A move of 0.1
    // along x with a lookahead_ of 2 stretches the leaf by 0.2 that way.
    const btVector3 ahead = (aabbMin - proxy.m_aabbMin) * lookahead_;
    moved = tree.update(proxy.leaf, grown, ahead, gDbvtMargin);
  }
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  return moved;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (InCrowd(proxy)) {
    // While the leaf is unchanged, the pairs already found for it still hold and the search is
    // skipped.
    if (MoveCrowd(*proxy, aabbMin, aabbMax, false)) PairWithOthers(*proxy);
    return;
  }
  const btDbvtNode* leaf = proxy->leaf;
  const btDbvtVolume before = leaf->volume;
  others_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (!Moved(*proxy, leaf, before)) return;
  FollowOther(*proxy);
  PairWithCrowd(*proxy);
}

void CrowdBroadphase::setAabbForceUpdate(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                         const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (InCrowd(proxy)) {
    MoveCrowd(*proxy, aabbMin, aabbMax, true);
    // Searches even if the bounds are the same as before, because Refilter relies on this call to
    // find pairs again after SetFilter dropped them.
    PairWithOthers(*proxy);
    return;
  }
  others_.setAabbForceUpdate(proxy, aabbMin, aabbMax, dispatcher);
  FollowOther(*proxy);
  PairWithCrowd(*proxy);
}

void CrowdBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                              btVector3& aabbMax) const {
  // These are the exact bounds last set, not the leaf's, which may be larger.
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  others_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  // Crowd leaves arrive in layer and tree order, not by distance, so the callback itself must keep
  // the nearest hit.
  LeafVisitor visitor(callback);
  // Parked proxies pass no filter: their tree is left out.
  for (int layer = 0; layer < kParked; ++layer)
    btDbvt::rayTest(crowd_[static_cast<std::size_t>(layer)].m_root, rayFrom, rayTo, visitor);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  others_.aabbTest(aabbMin, aabbMax, callback);
  LeafVisitor visitor(callback);
  // The test is against leaf bounds, margin included, so the callback may get proxies whose exact
  // bounds miss the box.
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (int layer = 0; layer < kParked; ++layer) {
    const btDbvt& tree = crowd_[static_cast<std::size_t>(layer)];
    tree.collideTV(tree.m_root, bounds, visitor);
  }
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Each tree is improved a little per call instead of being rebuilt: 250 leaves at an m_dupdates
  // of 10 give 1 + 2500 / 100 = 26 passes.
  for (btDbvt& tree : crowd_)
    if (tree.m_root) tree.optimizeIncremental(1 + (tree.m_leaves * others_.m_dupdates) / 100);
  for (btDbvt& tree : shadow_)
    if (tree.m_root) tree.optimizeIncremental(1 + (tree.m_leaves * others_.m_dupdates) / 100);
  // Optimising, staging and the cleanup of stale pairs, crowd pairs included.
  others_.calculateOverlappingPairs(dispatcher);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  others_.getBroadphaseAabb(aabbMin, aabbMax);
  // A root's volume encloses all leaves of its tree. The shadow trees are left out because others_
  // already covers the same proxies.
  for (const btDbvt& tree : crowd_) {
    if (!tree.m_root) continue;
    aabbMin.setMin(tree.m_root->volume.Mins());
    aabbMax.setMax(tree.m_root->volume.Maxs());
  }
}

}  // namespace platform
