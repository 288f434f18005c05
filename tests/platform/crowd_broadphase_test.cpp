// A crowd proxy given a new filter and bounds in one call must leave the broadphase as the two
// calls it stands for do (a new filter, then a forced update to the bounds): the same pairs in
// the same order, and the same trees, seen through the order a box query visits their leaves.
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

}  // namespace
}  // namespace platform
