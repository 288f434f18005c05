// The physics step with coins dropping steadily into ten open boxes, each box floor covered by a
// trigger zone: the engine's frame (physics step, trigger callbacks, FixedUpdate) beside a bare
// Bullet world stepping the same bodies. Coins are thin cylinders that collide with the boxes
// only; each lives 1.5 s, then is parked and dropped again (the pool's steady state).
// Reported per step: median and p99 in microseconds, and the coins alive.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_engine.h"
#include "platform/backend/engine.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kLifeSteps = 75;  // 1.5 s
constexpr int kBoxes = 10;
constexpr float kCoinRadius = 0.1f;
constexpr float kCoinHeight = 0.02f;

struct Wall {
  platform::Vec3 size, center;
};
const Wall kWalls[] = {{{1, 0.2f, 1}, {0, -0.1f, 0}},
                       {{0.05f, 0.6f, 1}, {-0.5f, 0.3f, 0}},
                       {{0.05f, 0.6f, 1}, {0.5f, 0.3f, 0}},
                       {{1, 0.6f, 0.05f}, {0, 0.3f, -0.5f}},
                       {{1, 0.6f, 0.05f}, {0, 0.3f, 0.5f}}};

platform::Vec3 BoxCenter(int box) {
  return {2.0f * static_cast<float>(box % 5), 0, 2.0f * static_cast<float>(box / 5)};
}

// Where coin `i` is dropped on its `round`-th life: above its box, spread a little.
platform::Vec3 DropPoint(int i, int round) {
  const int k = i + round * 7;
  return BoxCenter(i % kBoxes) + platform::Vec3(0.06f * static_cast<float>(k % 7) - 0.18f, 0.8f,
                                                0.05f * static_cast<float>(k % 5) - 0.1f);
}

void Report(benchmark::State& state, std::vector<double>& micros, int coins) {
  std::sort(micros.begin(), micros.end());
  if (micros.empty()) return;
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["coins"] = coins;
}

class Stopwatch {
 public:
  void Start() { start_ = std::chrono::steady_clock::now(); }
  double Micros() const {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// The engine: coins are pooled objects with a Collider and a Rigidbody.
void BM_EngineCoinsIntoTenBoxes(benchmark::State& state) {
  using namespace platform;
  bench::BenchEngine engine;
  PhysicsSettings settings;
  settings.layerNames[1] = "Coin";
  settings.layerNames[2] = "Zone";
  Physics::Configure(settings);
  Physics::SetLayerCollision(1, 1, false);
  for (int b = 0; b < kBoxes; ++b) {
    GameObject& box = GameObject::Create("Box");
    box.transform().SetLocalPosition(BoxCenter(b));
    Collider& c = box.AddComponent<Collider>();
    for (const Wall& w : kWalls) c.shapes.push_back(Shape::Box(w.size, w.center));
    GameObject& zone = GameObject::Create("Zone");
    zone.layer = 2;
    zone.transform().SetLocalPosition(BoxCenter(b) + Vec3(0, 0.1f, 0));
    Collider& z = zone.AddComponent<Collider>();
    z.shapes = {Shape::Box({0.9f, 0.2f, 0.9f})};
    z.isTrigger = true;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> coins;
  for (int i = 0; i < count; ++i) {
    GameObject& coin = GameObject::Create("Coin");
    coin.SetActive(false);
    coin.layer = 1;
    coin.AddComponent<Collider>().shapes = {Shape::Cylinder(kCoinRadius, kCoinHeight)};
    coin.AddComponent<Rigidbody>().continuousCollision = true;
    coins.push_back(&coin);
  }
  // Coins start staggered over one lifetime, so as many drop in every step.
  long step = 0;
  const auto drop = [&](int i) {
    GameObject& coin = *coins[static_cast<std::size_t>(i)];
    coin.SetActive(false);
    coin.transform().SetLocalPosition(DropPoint(i, static_cast<int>(step / kLifeSteps)));
    coin.SetActive(true);
  };
  const auto advance = [&] {
    for (int i = 0; i < count; ++i)
      if ((step + i * kLifeSteps / count) % kLifeSteps == 0) drop(i);
    Engine::RunFrame(kStep);
    ++step;
  };
  for (int i = 0; i < 3 * kLifeSteps; ++i) advance();
  std::vector<double> micros;
  Stopwatch watch;
  for (auto _ : state) {
    watch.Start();
    advance();
    micros.push_back(watch.Micros());
  }
  Report(state, micros, count);
}
// A fixed number of steps, so both worlds simulate the same stretch of play.
constexpr int kSteps = 500;
BENCHMARK(BM_EngineCoinsIntoTenBoxes)
    ->Arg(100)
    ->Arg(300)
    ->Arg(600)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

// The same bodies in a bare Bullet world, coins reset in place instead of pooled, and the
// trigger zones' manifolds read without callbacks.
void BM_BareBulletCoinsIntoTenBoxes(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() |
                                btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setForceUpdateAllAabbs(false);
  world.getDispatchInfo().m_allowedCcdPenetration = 0.001f;
  constexpr int kCoin = 1 << 1, kStatic = 1 << 0, kZone = 1 << 2;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  const auto add = [&](btCollisionShape* shape, float mass, const btVector3& at, int group,
                       int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get(), group, mask);
    return bodies.back().get();
  };
  for (int b = 0; b < kBoxes; ++b) {
    auto compound = std::make_unique<btCompoundShape>();
    for (const Wall& w : kWalls) {
      shapes.push_back(
          std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f));
      // The engine's margin: half the thinnest half extent, at most 0.04.
      shapes.back()->setMargin(std::min(0.04f, 0.25f * std::min({w.size.x, w.size.y, w.size.z})));
      compound->addChildShape(
          btTransform(btQuaternion::getIdentity(), btVector3(w.center.x, w.center.y, w.center.z)),
          shapes.back().get());
    }
    const platform::Vec3 c = BoxCenter(b);
    add(compound.get(), 0, {c.x, c.y, c.z}, kStatic, kCoin);
    shapes.push_back(std::move(compound));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.45f, 0.1f, 0.45f)));
    btRigidBody* zone = add(shapes.back().get(), 0, {c.x, c.y + 0.1f, c.z}, kZone, kCoin);
    zone->setCollisionFlags(zone->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  const int count = static_cast<int>(state.range(0));
  auto* coinShape = new btCylinderShape(btVector3(kCoinRadius, kCoinHeight * 0.5f, kCoinRadius));
  coinShape->setMargin(0.005f);
  shapes.emplace_back(coinShape);
  std::vector<btRigidBody*> coins;
  for (int i = 0; i < count; ++i) {
    btRigidBody* coin =
        add(coinShape, 1, {0, -100.0f - static_cast<float>(i), 0}, kCoin, kStatic | kZone);
    coin->setCcdMotionThreshold(kCoinHeight * 0.5f);
    coin->setCcdSweptSphereRadius(kCoinHeight * 0.5f);
    coin->setDamping(0.0f, 0.05f);  // the engine's default angular drag
    coin->forceActivationState(DISABLE_SIMULATION);
    coins.push_back(coin);
  }
  long step = 0;
  long touching = 0;
  const auto drop = [&](int i) {
    btRigidBody& coin = *coins[static_cast<std::size_t>(i)];
    const platform::Vec3 p = DropPoint(i, static_cast<int>(step / kLifeSteps));
    const btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    coin.setWorldTransform(pose);
    coin.setInterpolationWorldTransform(pose);
    coin.setLinearVelocity(btVector3(0, 0, 0));
    coin.setAngularVelocity(btVector3(0, 0, 0));
    coin.forceActivationState(ACTIVE_TAG);
    coin.setDeactivationTime(0);
  };
  const auto advance = [&] {
    for (int i = 0; i < count; ++i)
      if ((step + i * kLifeSteps / count) % kLifeSteps == 0) drop(i);
    world.stepSimulation(kStep, 0);
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
      touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    ++step;
  };
  for (int i = 0; i < 3 * kLifeSteps; ++i) advance();
  std::vector<double> micros;
  Stopwatch watch;
  for (auto _ : state) {
    watch.Start();
    advance();
    micros.push_back(watch.Micros());
  }
  benchmark::DoNotOptimize(touching);
  Report(state, micros, count);
  for (auto& body : bodies) world.removeRigidBody(body.get());
}
BENCHMARK(BM_BareBulletCoinsIntoTenBoxes)
    ->Arg(100)
    ->Arg(300)
    ->Arg(600)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
