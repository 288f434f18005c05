// The crowd broadphase's shortcuts must leave it as the calls they stand for would: a crowd proxy
// given a new filter and bounds in one call as a new filter then a forced update, and a move of a
// proxy outside the crowd as Bullet's tree broadphase's own. Compared: the pairs in their order,
// the trees through the order a box query visits their leaves and the leaves' bounds, and the
// tree broadphase's stages and counters.
#include "physics/crowd_broadphase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int kFloor = 1 << 0;
constexpr int kCoin = 1 << 1;
constexpr int kHand = 1 << 2;
constexpr int kCarried = 1 << 3;

int MaskOf(int group) {
  switch (group) {
    case kFloor:
      return kCoin | kCarried;
    case kCoin:
      return kFloor;
    case kCarried:
      return kFloor | kHand;
    case kHand:
      return kCarried;
  }
  return 0;  // parked
}

struct Visits : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    ids.push_back(proxy->m_uniqueId);
    return true;
  }
  std::vector<int> ids;
};

std::vector<std::pair<int, int>> Pairs(CrowdBroadphase& broadphase) {
  std::vector<std::pair<int, int>> pairs;
  const btBroadphasePairArray& array =
      broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i)
    pairs.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
  return pairs;
}

std::vector<int> Leaves(CrowdBroadphase& broadphase) {
  Visits visits;
  broadphase.aabbTest(btVector3(-1e6f, -1e6f, -1e6f), btVector3(1e6f, 1e6f, 1e6f), visits);
  return visits.ids;
}

// A coin's bounds: a thin box about a point of the grid the random walk picks.
std::pair<btVector3, btVector3> CoinBounds(std::uint32_t r) {
  const btVector3 at(static_cast<float>(r % 7) * 0.03f, static_cast<float>((r / 7) % 5) * 0.02f,
                     static_cast<float>((r / 35) % 3) * 0.03f);
  const btVector3 half(0.022f, 0.004f, 0.022f);
  return {at - half, at + half};
}

TEST(CrowdBroadphaseTest, RefilteringACrowdProxyEqualsANewFilterAndAForcedUpdate) {
  CrowdBroadphase one, two;  // `two` takes the single call
  std::vector<btBroadphaseProxy*> ones, twos;
  std::vector<int> groups;
  for (CrowdBroadphase* b : {&one, &two}) b->SetCrowdGroups(kCoin | kCarried);
  for (CrowdBroadphase* b : {&one, &two}) b->SetLookahead(2.0f);
  const auto add = [&](int group, const btVector3& lo, const btVector3& hi) {
    ones.push_back(
        one.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, MaskOf(group), nullptr));
    twos.push_back(
        two.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, MaskOf(group), nullptr));
    groups.push_back(group);
  };
  add(kFloor, btVector3(-1, -0.1f, -1), btVector3(1, 0.01f, 1));
  add(kHand, btVector3(0.05f, 0.0f, 0.0f), btVector3(0.12f, 0.06f, 0.07f));
  const std::size_t firstCoin = ones.size();
  for (std::uint32_t i = 0; i < 24; ++i) {
    const auto [lo, hi] = CoinBounds(i * 37u);
    add(i % 3 == 0 ? kCarried : kCoin, lo, hi);
  }

  std::uint32_t seed = 11;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int refiltered = 0;
  for (int step = 0; step < 400; ++step) {
    const std::size_t coin = firstCoin + next() % (ones.size() - firstCoin);
    const auto [lo, hi] = CoinBounds(next());
    if (next() % 3 != 0) {
      // A move of a coin that keeps its filter (a parked one only keeps its bounds).
      one.setAabb(ones[coin], lo, hi, nullptr);
      two.setAabb(twos[coin], lo, hi, nullptr);
    } else {
      static constexpr int kTargets[] = {0, kCoin, kCarried};
      const int group = kTargets[next() % 3];
      one.SetFilter(ones[coin], group, MaskOf(group), nullptr);
      one.setAabbForceUpdate(ones[coin], lo, hi, nullptr);
      two.Refilter(twos[coin], group, MaskOf(group), lo, hi, nullptr);
      refiltered += group != 0 && group != groups[coin] ? 1 : 0;
      groups[coin] = group;
    }
    ASSERT_EQ(Pairs(one), Pairs(two)) << "step " << step;
    ASSERT_EQ(Leaves(one), Leaves(two)) << "step " << step;
  }
  EXPECT_GT(refiltered, 50);  // the path that skips the forced move was taken often
  EXPECT_FALSE(Pairs(two).empty());

  for (std::size_t i = 0; i < ones.size(); ++i) {
    one.destroyProxy(ones[i], nullptr);
    two.destroyProxy(twos[i], nullptr);
  }
}

std::vector<int> Stages(const btDbvtBroadphase& broadphase) {
  std::vector<int> ids;
  for (const btDbvtProxy* root : broadphase.m_stageRoots) {
    for (const btDbvtProxy* p = root; p; p = p->links[1]) ids.push_back(p->m_uniqueId);
    ids.push_back(-1);
  }
  return ids;
}

TEST(CrowdBroadphaseTest, AMoveOutsideTheCrowdIsTheTreeBroadphasesOwn) {
  btHashedOverlappingPairCache cache;
  btDbvtBroadphase plain(&cache);
  CrowdBroadphase crowd;  // no crowd layers: every proxy is the tree broadphase's
  std::vector<btBroadphaseProxy*> plains, crowds;
  std::uint32_t seed = 3;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const auto boxAt = [](std::uint32_t r, float size) {
    const btVector3 at(static_cast<float>(r % 11) * 0.1f, static_cast<float>((r / 11) % 7) * 0.1f,
                       static_cast<float>((r / 77) % 5) * 0.1f);
    const btVector3 half(size, size * 0.5f, size);
    return std::pair{at - half, at + half};
  };
  for (int i = 0; i < 20; ++i) {
    const auto [lo, hi] = boxAt(next(), 0.08f);
    const int group = i % 2 == 0 ? kFloor : kHand;
    plains.push_back(plain.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, -1, nullptr));
    crowds.push_back(crowd.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, -1, nullptr));
  }
  std::vector<btVector3> at(plains.size(), btVector3(0, 0, 0));
  for (int step = 0; step < 600; ++step) {
    const std::size_t i = next() % plains.size();
    // Nudges inside the leaf's margin, steps out of it, and jumps.
    const std::uint32_t kind = next() % 3;
    if (kind == 2) {
      at[i] = boxAt(next(), 0.0f).first;
    } else {
      const float reach = kind == 0 ? 0.002f : 0.05f;
      const std::uint32_t signs = next();
      const auto along = [&](int axis) { return (signs >> axis) & 1u ? reach : -reach; };
      at[i] += btVector3(along(0), along(1) * 0.5f, along(2) * 0.25f);
    }
    const btVector3 half(0.08f, 0.04f, 0.08f);
    plain.setAabb(plains[i], at[i] - half, at[i] + half, nullptr);
    crowd.setAabb(crowds[i], at[i] - half, at[i] + half, nullptr);

    std::vector<std::pair<int, int>> pairs;
    const btBroadphasePairArray& array = cache.getOverlappingPairArray();
    for (int k = 0; k < array.size(); ++k)
      pairs.emplace_back(array[k].m_pProxy0->m_uniqueId, array[k].m_pProxy1->m_uniqueId);
    ASSERT_EQ(pairs, Pairs(crowd)) << "step " << step;
    Visits visits;
    plain.aabbTest(btVector3(-1e6f, -1e6f, -1e6f), btVector3(1e6f, 1e6f, 1e6f), visits);
    ASSERT_EQ(visits.ids, Leaves(crowd)) << "step " << step;
    for (std::size_t k = 0; k < plains.size(); ++k) {
      const btDbvtVolume& a = static_cast<btDbvtProxy*>(plains[k])->leaf->volume;
      const btDbvtVolume& b = static_cast<btDbvtProxy*>(crowds[k])->leaf->volume;
      ASSERT_FALSE(NotEqual(a, b)) << "the leaf of proxy " << k << ", step " << step;
    }
    const btDbvtBroadphase& others = crowd.others();
    ASSERT_EQ(Stages(plain), Stages(others)) << "step " << step;
    ASSERT_EQ(plain.m_updates_call, others.m_updates_call);
    ASSERT_EQ(plain.m_updates_done, others.m_updates_done);
    ASSERT_EQ(plain.m_newpairs, others.m_newpairs);
    ASSERT_EQ(plain.m_needcleanup, others.m_needcleanup);
  }
  EXPECT_GT(plain.m_updates_done, 100u);
  EXPECT_LT(plain.m_updates_done, plain.m_updates_call);
  EXPECT_GT(cache.getNumOverlappingPairs(), 5);

  for (std::size_t i = 0; i < plains.size(); ++i) {
    plain.destroyProxy(plains[i], nullptr);
    crowd.destroyProxy(crowds[i], nullptr);
  }
}

}  // namespace
}  // namespace platform
