/*
 * Builds object pools from small tables and follows copies as they are taken, returned and taken
 * again. Each template carries a Marker with its key, and copies keep that value, so a test can
 * tell which template an object came from. Build wires the table inside a scene build scope and
 * the pool is ready when it returns; the last test instead calls ObjectPool itself to catch its
 * errors. Several checks read the pool's last handled object through _obj.
 */
#include "game/runtime/pool_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/engine_backend.h"
#include "platform/config_error.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "support/booted_engine.h"

namespace {

using catbox::PoolManager;
using platform::GameObject;

// Marks which template a copy came from.
class Marker : public platform::Component {
 public:
  CATBOX_COMPONENT(Marker)
  std::string from;
};

// Put on no template, so asking a pooled object for it finds nothing.
class Unused : public platform::Component {
 public:
  CATBOX_COMPONENT(Unused)
};

struct Entry {
  std::string key;
  int poolCnt;
};

class PoolManagerTest : public testing_support::BootedEngine {
 protected:
  // Templates sit away from the origin and turned, so copies show that they are made at the
  // origin with no rotation.
  PoolManager& Build(const std::vector<Entry>& entries) {
    // The scope holds back the pool's own start-up until the table below is filled; without it the
    // component would wake as soon as it is added, with no entries.
    platform::SceneBuildScope scope;
    GameObject& obj = GameObject::Create("Pool");
    auto& pool = obj.AddComponent<PoolManager>();
    for (const Entry& e : entries) {
      GameObject& item = GameObject::Create("Template" + e.key);
      item.transform().SetLocalPosition(platform::Vec3(3.0f, 4.0f, 5.0f));
      item.transform().SetLocalRotation(platform::EulerDegrees(platform::Vec3(0.0f, 90.0f, 0.0f)));
      item.AddComponent<Marker>().from = e.key;
      item.SetActive(false);
      pool.objects.push_back({e.key, &item, e.poolCnt});
    }
    return pool;
  }

  static void ExpectIdleUnderPool(const PoolManager& pool, const GameObject& obj) {
    EXPECT_FALSE(obj.activeSelf()) << obj.name();
    EXPECT_EQ(obj.transform().parent(), &pool.gameObject().transform()) << obj.name();
  }
};

TEST_F(PoolManagerTest, BuildsEachPoolInTableOrderWithInactiveCopiesAtTheOrigin) {
  PoolManager& pool = Build({{"Coin", 3}, {"Cat", 0}, {"FX_Money", 1}});
  ASSERT_EQ(PoolManager::inst, &pool);
  ASSERT_EQ(pool.items.size(), 3u);
  EXPECT_EQ(pool.items.at("Coin").Count(), 3u);
  EXPECT_TRUE(pool.items.at("Cat").Empty());
  EXPECT_EQ(pool.items.at("FX_Money").Count(), 1u);
  // The last entry has a single copy, which is therefore the last one made.
  EXPECT_EQ(pool._obj, pool.items.at("FX_Money")[0]);

  std::set<const GameObject*> distinct;
  for (std::size_t i = 0; i < 3; ++i) {
    const GameObject* copy = pool.items.at("Coin")[i];
    distinct.insert(copy);
    ExpectIdleUnderPool(pool, *copy);
    EXPECT_EQ(copy->GetComponent<Marker>()->from, "Coin");
    EXPECT_EQ(copy->transform().position(), platform::Vec3(0.0f));
    // A quaternion and its negative are the same rotation, hence the absolute value. No rotation
    // gives 1, while the template's 90 degree turn would give about 0.71.
    EXPECT_NEAR(std::abs(copy->transform().rotation().w), 1.0f, 1e-6f);
  }
  EXPECT_EQ(distinct.size(), 3u);

  // The result is not the number of idle copies: Cat holds none and gives 1, FX_Money holds one
  // and gives 2. An unregistered key gives 0 here, where taking or returning with one is an error.
  EXPECT_EQ(pool.ReturnListCount("Cat"), 1);
  EXPECT_EQ(pool.ReturnListCount("FX_Money"), 2);
  EXPECT_EQ(pool.ReturnListCount("Nothing"), 0);
}

TEST_F(PoolManagerTest, SurvivesASceneLoad) {
  // The other scene creates nothing, so a Pool object found after the load can only be the one
  // that was carried over.
  platform::SceneManager::Register("Other", [] {});
  PoolManager& pool = Build({{"Coin", 2}});
  platform::EngineBackend::LoadSceneNow("Other");
  RunFrames(1);
  ASSERT_EQ(GameObject::Find("Pool"), &pool.gameObject());
  EXPECT_EQ(PoolManager::inst, &pool);
  EXPECT_NE(pool.GetPoolItem<Marker>("Coin"), nullptr);
}

TEST_F(PoolManagerTest, AnEmptyPoolHandsOutAFreshCopyOfItsOwnTemplate) {
  PoolManager& pool = Build({{"Coin", 1}, {"Cat", 0}});
  // Counted before the take, so that the one extra child can be put down to the fresh copy.
  const std::size_t children = pool.transform().childCount();
  Marker* cat = pool.GetPoolItem<Marker>("Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->from, "Cat");
  EXPECT_EQ(pool._obj, &cat->gameObject());
  ExpectIdleUnderPool(pool, cat->gameObject());
  EXPECT_EQ(pool.transform().childCount(), children + 1);
  // The fresh copy goes straight to the taker and is not queued, so the pool remains empty until
  // something is returned.
  EXPECT_TRUE(pool.items.at("Cat").Empty());
  EXPECT_EQ(pool.items.at("Coin").Count(), 1u);
}

TEST_F(PoolManagerTest, TakingMoreThanHeldGrowsAndReturnsComeBackOldestFirst) {
  PoolManager& pool = Build({{"Coin", 2}});
  GameObject* a = pool.GetPoolItem<GameObject>("Coin");
  GameObject* b = pool.GetPoolItem<GameObject>("Coin");
  GameObject* c = pool.GetPoolItem<GameObject>("Coin");
  EXPECT_EQ(std::set<GameObject*>({a, b, c}).size(), 3u);
  EXPECT_TRUE(pool.items.at("Coin").Empty());

  // The taker places, parents and activates what it takes; returning undoes all of it.
  GameObject& elsewhere = GameObject::Create("Elsewhere");
  for (GameObject* taken : {a, b, c}) {
    taken->transform().SetParent(&elsewhere.transform());
    taken->SetActive(true);
  }
  // Returned in the order b, c, a, which differs from the order a, b, c in which they were taken,
  // so the takes below show that the order of return decides.
  for (GameObject* returned : {b, c, a}) pool.ReturnPoolObject("Coin", returned);

  ASSERT_EQ(pool.items.at("Coin").Count(), 3u);
  for (GameObject* idle : {a, b, c}) ExpectIdleUnderPool(pool, *idle);
  EXPECT_EQ(pool.GetPoolItem<GameObject>("Coin"), b);
  EXPECT_EQ(pool.GetPoolItem<GameObject>("Coin"), c);
  EXPECT_EQ(pool.GetPoolItem<GameObject>("Coin"), a);
  // The three returned copies are out again, so this fourth take has to grow the pool once more.
  EXPECT_EQ(pool.GetPoolItem<GameObject>("Coin")->GetComponent<Marker>()->from, "Coin");
}

TEST_F(PoolManagerTest, HandsOutTheObjectEvenWhenItLacksTheAskedComponent) {
  PoolManager& pool = Build({{"MoneyParticle", 2}});
  GameObject* oldest = pool.items.at("MoneyParticle")[0];
  // The null result does not mean that nothing was taken: the count drops from 2 to 1 and _obj is
  // the only handle the pool offers to the object.
  EXPECT_EQ(pool.GetPoolItem<Unused>("MoneyParticle"), nullptr);
  EXPECT_EQ(pool._obj, oldest);
  EXPECT_EQ(pool.items.at("MoneyParticle").Count(), 1u);
  // Every object has a Transform, so this take succeeds and must give the other copy.
  platform::Transform* node = pool.GetPoolItem<platform::Transform>("MoneyParticle");
  ASSERT_NE(node, nullptr);
  EXPECT_NE(&node->gameObject(), oldest);
}

TEST_F(PoolManagerTest, UnregisteredKeysAreConfigErrorsAndChangeNothing) {
  PoolManager& pool = Build({{"Coin", 1}});
  GameObject* stray = &GameObject::Create("Stray");
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"take", [&] { pool.GetPoolItem<Marker>("Coins"); }},
      {"return", [&] { pool.ReturnPoolObject("Coins", stray); }},
  };
  // Caught by hand instead of with EXPECT_THROW, because the message has to name the key as well.
  for (const auto& [what, call] : calls) {
    try {
      call();
      ADD_FAILURE() << what << " did not fail";
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), "pool key \"Coins\" is not registered") << what;
    }
  }
  // A failed lookup must not leave an empty entry behind, as indexing a map with a new key would.
  EXPECT_EQ(pool.items.size(), 1u);
  EXPECT_EQ(pool.items.at("Coin").Count(), 1u);
  // The key is checked before the object is touched; otherwise the stray would be inactive and
  // parented to the pool.
  EXPECT_TRUE(stray->activeSelf());
  EXPECT_EQ(stray->transform().parent(), nullptr);
}

TEST_F(PoolManagerTest, ATableWithARepeatedKeyOrNoTemplateFailsToBuild) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> entries;  // key, has a template
    const char* message;
  };
  // The faulty entry comes last in both tables, so the entries before it are valid and the message
  // must name the right key.
  const Case cases[] = {
      {"repeated key",
       {{"Coin", true}, {"Cat", true}, {"Coin", true}},
       "pool key \"Coin\" is registered twice"},
      {"no template", {{"Coin", true}, {"Cat", false}}, "pool key \"Cat\" has no template object"},
  };
  for (const Case& c : cases) {
    // On an inactive object the pool does not build on its own; the test builds it.
    GameObject& obj = GameObject::Create(std::string("Pool ") + c.name);
    obj.SetActive(false);
    auto& pool = obj.AddComponent<PoolManager>();
    GameObject& item = GameObject::Create("Template");
    item.SetActive(false);
    for (const auto& [key, hasTemplate] : c.entries)
      pool.objects.push_back({key, hasTemplate ? &item : nullptr, 1});
    try {
      pool.ObjectPool();
      ADD_FAILURE() << c.name << " built";
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
