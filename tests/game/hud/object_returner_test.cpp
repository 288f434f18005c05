// A pooled effect that ends by itself: its particle system raises a trigger event when a particle
// enters a zone, and the ObjectReturner on it sends the object back to its pool, once per
// hand-out; particles that never reach a zone leave the effect out.
#include "game/field/object_returner.h"

#include <gtest/gtest.h>

#include "game/runtime/pool_manager.h"
#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "support/booted_engine.h"

namespace {

using catbox::PoolManager;
using platform::GameObject;
using platform::Vec3;

class ObjectReturnerTest : public testing_support::BootedEngine {
 protected:
  // A pool "Spark" of two effects whose particles fly along +x at 1 unit a second, and a zone
  // 0.2 wide centred at x = `zoneX`.
  void Build(float zoneX, float emissionRate = 0.0f) {
    platform::SceneBuildScope scope;
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetLocalPosition(Vec3(zoneX, 0.0f, 0.0f));
    auto& collider = zone.AddComponent<platform::Collider>();
    collider.shapes.push_back(platform::Shape::Box(Vec3(0.2f, 1.0f, 1.0f)));
    collider.isTrigger = true;

    GameObject& spark = GameObject::Create("Spark");
    auto& system = spark.AddComponent<platform::ParticleSystem>();
    system.maxParticles = 3;
    system.emissionRate = emissionRate;
    system.lifetime = 2.0f;
    system.velocity = Vec3(1.0f, 0.0f, 0.0f);
    system.triggers.push_back(&collider);
    spark.AddComponent<catbox::ObjectReturner>().returnObjectKey = "Spark";
    spark.SetActive(false);

    pool_ = &GameObject::Create("Pool").AddComponent<PoolManager>();
    pool_->objects.push_back({"Spark", &spark, 2});
  }

  // Hands an effect out and plays it at the origin.
  GameObject& Play() {
    GameObject& effect = *pool_->GetPoolItem<GameObject>("Spark");
    effect.transform().SetParent(nullptr);
    effect.transform().SetPosition(Vec3(0.0f));
    effect.SetActive(true);
    return effect;
  }

  std::size_t Idle() const { return pool_->items.at("Spark").Count(); }

  PoolManager* pool_ = nullptr;
};

TEST_F(ObjectReturnerTest, AParticleReachingTheZoneReturnsTheEffectOncePerHandOut) {
  Build(1.0f);
  for (int handOut = 0; handOut < 2; ++handOut) {
    SCOPED_TRACE(handOut);
    GameObject& effect = Play();
    EXPECT_EQ(Idle(), 1u);
    RunFrames(50);  // 0.83 s: the particles are at x 0.83, short of the zone's edge at 0.9
    EXPECT_TRUE(effect.activeSelf());
    RunFrames(10);  // 1 s
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_EQ(effect.transform().parent(), &pool_->transform());
    EXPECT_EQ(Idle(), 2u);
    RunFrames(120);  // nothing left to return it a second time
    EXPECT_EQ(Idle(), 2u);
  }
}

TEST_F(ObjectReturnerTest, ParticlesThatMissEveryZoneDieAndLeaveTheEffectOut) {
  Build(5.0f, 10.0f);
  GameObject& effect = Play();
  const auto& system = *effect.GetComponent<platform::ParticleSystem>();
  RunFrames(30);  // 0.5 s at 10 a second: all three emitted
  EXPECT_EQ(system.particleCount(), 3u);
  RunFrames(150);  // past the last one's two seconds
  EXPECT_EQ(system.particleCount(), 0u);
  EXPECT_FALSE(system.isPlaying());
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_EQ(Idle(), 1u);
}

TEST_F(ObjectReturnerTest, AParticleBornInsideTheZoneHasNotEnteredIt) {
  Build(0.0f);
  GameObject& effect = Play();
  RunFrames(30);  // it leaves the zone at x 0.1 and never comes back
  EXPECT_TRUE(effect.activeSelf());
}

TEST_F(ObjectReturnerTest, AReturnerWithoutAParticleSystemIsAConfigurationError) {
  GameObject* bare = nullptr;
  {
    platform::SceneBuildScope scope;
    bare = &GameObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<catbox::ObjectReturner>();
  }
  EXPECT_THROW(bare->SetActive(true), platform::ConfigError);
}

}  // namespace
