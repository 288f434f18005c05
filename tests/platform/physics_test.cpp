#include "platform/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/resources.h"
#include "support/booted_engine.h"
#include "support/heap_counter.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::BootedEngine;

constexpr double kStep = 0.02;  // one frame of this length runs exactly one fixed step

/// Notes "<object> <kind> <other>" for every trigger callback it receives.
class TriggerLog : public Component {
 public:
  CATBOX_COMPONENT(TriggerLog)
  explicit TriggerLog(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* kind, Collider& other) {
    // The object that carries the log comes first, as in "Zone enter Mover".
    log_->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
  }
  std::vector<std::string>* log_;
};

/// Pushes its body with a constant force in every FixedUpdate.
class Pusher : public Component {
 public:
  // Needs a Rigidbody on the same object, which is looked up in each fixed step.
  CATBOX_COMPONENT(Pusher)
  void FixedUpdate() override { gameObject().GetComponent<Rigidbody>()->AddForce(force); }
  Vec3 force{0.0f};
};

class PhysicsTest : public BootedEngine {
 protected:
  // A collider without a Rigidbody: it does not fall, and moves only when its transform is moved.
  static GameObject& Static(const std::string& name, Shape shape, Vec3 position) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetLocalPosition(position);
    o.AddComponent<Collider>().shapes = {shape};
    return o;
  }
  // Off until the end, so that collider and body wake together with shape, pose and kinematic flag
  // in place.
  static GameObject& Body(const std::string& name, Shape shape, Vec3 position,
                          bool kinematic = false) {
    GameObject& o = GameObject::Create(name);
    o.SetActive(false);
    o.transform().SetLocalPosition(position);
    o.AddComponent<Collider>().shapes = {shape};
    o.AddComponent<Rigidbody>().SetKinematic(kinematic);
    o.SetActive(true);
    return o;
  }
  // The box is 1 high and centred at -0.5, so its top is at y = 0 and a resting body's height is
  // simply its own half height.
  static GameObject& Floor() { return Static("Floor", Shape::Box({10, 1, 10}), {0, -0.5f, 0}); }
  static void Steps(int count) { RunFrames(count, kStep); }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndComesToRestOnTheFloor) {
  Floor();
  GameObject& ball = Body("Ball", Shape::Sphere(0.25f), {0, 2, 0});
  // 0.2 s of free fall: about 0.2 down and nearly 2 per second fast.
  Steps(10);
  const float afterTenSteps = ball.transform().position().y;
  EXPECT_LT(afterTenSteps, 1.9f);
  EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, -1.5f);
  // The drop of 1.75 takes about 0.6 s; the rest of the 3 s lets the ball settle with its centre
  // one radius above the floor.
  Steps(140);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, AKinematicBodyHoldsStillAndFollowsItsTransformUntilMadeDynamicAgain) {
  GameObject& ball = Body("Ball", Shape::Sphere(0.25f), {0, 5, 0});
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  Steps(10);
  rb.SetKinematic(true);
  const float held = ball.transform().position().y;
  Steps(20);
  // Exact equality: a kinematic body is not moved by the solver, so not even rounding may change
  // its height.
  EXPECT_EQ(ball.transform().position().y, held);

  ball.transform().SetLocalPosition({3, 1, 0});
  // The step carries the new transform into the physics world, which the ray then asks.
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{3, 10, 0}, {0, -1, 0}}, hit, 100.0f));
  // The centre at 1 plus the radius of 0.25.
  EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);

  rb.SetKinematic(false);
  EXPECT_EQ(rb.velocity(), Vec3(0.0f));  // starts at rest
  Steps(1);
  // One step of gravity from rest, about -0.196. Speed left over from the earlier fall would show
  // up here.
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-3f);
  EXPECT_LT(ball.transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, AKinematicChildFollowsItsMovingParent) {
  GameObject& hand = GameObject::Create("Hand");
  GameObject& coin = Body("Coin", Shape::Box({0.2f, 0.2f, 0.2f}), {0, 0, 0}, true);
  // Both are at the origin, so the coin's local position stays zero and its world position is the
  // hand's.
  coin.transform().SetParent(&hand.transform());
  for (int i = 1; i <= 10; ++i) {
    hand.transform().SetLocalPosition({0.5f * static_cast<float>(i), 2, 0});
    Steps(1);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{5, 10, 0}, {0, -1, 0}}, hit, 100.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Coin");
  // The hand ends at (5, 2, 0), and half the coin's height of 0.2 is added.
  EXPECT_NEAR(hit.point.y, 2.1f, 5e-3f);
}

TEST_F(PhysicsTest, OnlyBodiesUnderAMovedTransformAreReposed) {
  Floor();
  GameObject& shelf = GameObject::Create("Shelf");
  for (int i = 0; i < 3; ++i) {
    GameObject& item = Static("Item", Shape::Box(Vec3(0.2f)), {static_cast<float>(i), 0, 0});
    item.transform().SetParent(&shelf.transform());
  }
  for (int i = 0; i < 20; ++i)
    Static("Post", Shape::Box(Vec3(0.2f)), {-3, 0, static_cast<float>(i)});
  GameObject& ball = Body("Ball", Shape::Sphere(0.25f), {4, 2, 0});
  // Takes in the poses set while the scene was built, before the steps whose count is checked.
  Steps(1);
  Steps(5);  // the ball falls: the poses physics writes are not taken back as moves
  EXPECT_LT(ball.transform().position().y, 1.95f);
  EXPECT_EQ(Physics::syncedLastStep(), 0u);

  shelf.transform().SetLocalPosition({0, 3, 0});
  Steps(1);
  // The three items move with the shelf. The twenty posts and the ball have no moved parent and
  // are not counted.
  EXPECT_EQ(Physics::syncedLastStep(), 3u);
  RaycastHit hit;
  // Finds the item at x = 2 in its new place, with its top at 3 + 0.1.
  ASSERT_TRUE(Physics::Raycast({{2, 10, 0}, {0, -1, 0}}, hit, 100.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Item");
  EXPECT_NEAR(hit.point.y, 3.1f, 5e-3f);
  Steps(1);
  EXPECT_EQ(Physics::syncedLastStep(), 0u);

  shelf.transform().SetLocalPosition({0, 3, 0});  // written again unchanged: no move
  Steps(1);
  EXPECT_EQ(Physics::syncedLastStep(), 0u);
}

TEST_F(PhysicsTest, ContinuousForceAcceleratesByForceOverMass) {
  GameObject& o = Body("Puck", Shape::Sphere(0.5f), {0, 0, 0});
  Rigidbody& rb = *o.GetComponent<Rigidbody>();
  rb.useGravity = false;
  rb.mass = 2.0f;
  rb.SetKinematic(true);  // a switch re-reads mass and gravity
  rb.SetKinematic(false);
  o.AddComponent<Pusher>().force = {4, 0, 0};
  Steps(51);  // the first FixedUpdate's force acts in the second step
  EXPECT_NEAR(rb.velocity().x, 2.0f, 0.05f);  // 4 N on 2 kg for 1 s, with default damping 0
  // Switching gravity off took effect: a single step with gravity would already show 0.196.
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
}

// A kinematic mover placed by hand, one position per step, through a static trigger zone.
TEST_F(PhysicsTest, TriggerCallbacksFollowTheOverlapStepByStep) {
  std::vector<std::string> log;
  GameObject& trigger = GameObject::Create("Zone");
  trigger.SetActive(false);
  Collider& c = trigger.AddComponent<Collider>();
  c.shapes = {Shape::Box({1, 1, 1})};
  // Set while the object is off, so the collider wakes as a trigger and not as a solid box.
  c.isTrigger = true;
  trigger.AddComponent<TriggerLog>(&log);
  trigger.SetActive(true);
  GameObject& mover = Body("Mover", Shape::Sphere(0.1f), {-3, 0, 0}, true);
  // Both sides carry a log, so one overlap gives two entries, the zone's first.
  mover.AddComponent<TriggerLog>(&log);

  // in, in, out (bounced), in again, out
  const float xs[] = {-3, 0, 0.2f, 3, 0, 3};
  std::vector<std::vector<std::string>> perStep;
  for (float x : xs) {
    mover.transform().SetLocalPosition({x, 0, 0});
    // Cleared before the step, so perStep holds just what that one position caused.
    log.clear();
    Steps(1);
    perStep.push_back(log);
  }
  using V = std::vector<std::string>;
  EXPECT_EQ(perStep[0], V{});
  EXPECT_EQ(perStep[1], (V{"Zone enter Mover", "Mover enter Zone"}));
  EXPECT_EQ(perStep[2], (V{"Zone stay Mover", "Mover stay Zone"}));
  EXPECT_EQ(perStep[3], (V{"Zone exit Mover", "Mover exit Zone"}));
  EXPECT_EQ(perStep[4], (V{"Zone enter Mover", "Mover enter Zone"}));
  EXPECT_EQ(perStep[5], (V{"Zone exit Mover", "Mover exit Zone"}));

  // A collider switched off inside the zone leaves without an exit and enters again on return.
  mover.transform().SetLocalPosition({0, 0, 0});
  // Two steps, so that the enter is over before the log is cleared.
  Steps(2);
  log.clear();
  mover.SetActive(false);
  Steps(2);
  EXPECT_EQ(log, V{});
  mover.SetActive(true);
  Steps(1);
  EXPECT_EQ(log, (V{"Zone enter Mover", "Mover enter Zone"}));
}

TEST_F(PhysicsTest, AFallingBodyEntersStaysInAndLeavesATriggerOnce) {
  std::vector<std::string> log;
  GameObject& zone = GameObject::Create("Zone");
  zone.SetActive(false);
  Collider& c = zone.AddComponent<Collider>();
  c.shapes = {Shape::Box({2, 1, 2})};
  c.isTrigger = true;
  zone.AddComponent<TriggerLog>(&log);
  zone.SetActive(true);
  Body("Coin", Shape::Cylinder(0.1f, 0.02f), {0, 2, 0});
  // No floor here, so in 2 s the coin falls far below the zone.
  Steps(100);
  const auto count = [&](const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
  };
  EXPECT_EQ(count("Zone enter Coin"), 1);
  EXPECT_EQ(count("Zone exit Coin"), 1);
  // The coin needs about 0.16 s from y = 0.5 to y = -0.5, some eight steps, which leaves several
  // stays between enter and exit.
  EXPECT_GT(count("Zone stay Coin"), 2);
  EXPECT_EQ(log.front(), "Zone enter Coin");
  EXPECT_EQ(log.back(), "Zone exit Coin");
}

// A static trigger moved onto a body that has fallen asleep still meets it.
TEST_F(PhysicsTest, AMovedStaticTriggerMeetsASleepingBody) {
  std::vector<std::string> log;
  Floor();
  // Half its height above the floor, so it starts at rest and can fall asleep.
  GameObject& coin = Body("Coin", Shape::Box({0.3f, 0.1f, 0.3f}), {0, 0.05f, 0});
  Steps(200);
  // The case depends on it: an awake coin would not show whether moving the trigger is enough.
  ASSERT_TRUE(coin.GetComponent<Rigidbody>()->IsSleeping());
  GameObject& hand = GameObject::Create("Hand");
  hand.SetActive(false);
  // Out of reach at first, so the steps below must log nothing.
  hand.transform().SetLocalPosition({5, 0.5f, 0});
  Collider& c = hand.AddComponent<Collider>();
  c.shapes = {Shape::Sphere(0.3f)};
  c.isTrigger = true;
  hand.AddComponent<TriggerLog>(&log);
  hand.SetActive(true);
  Steps(5);
  EXPECT_TRUE(log.empty());
  hand.transform().SetLocalPosition({0, 0.2f, 0});
  // One step is enough, although the coin itself does not move.
  Steps(1);
  EXPECT_EQ(log, std::vector<std::string>{"Hand enter Coin"});
}

TEST_F(PhysicsTest, RayCastsRespectDistanceMaskAndTriggers) {
  Static("Near", Shape::Box({1, 1, 1}), {0, 0, 5}).layer = 1;
  Static("Far", Shape::Box({1, 1, 1}), {0, 0, 10}).layer = 2;
  GameObject& sensor = GameObject::Create("Sensor");
  sensor.SetActive(false);
  sensor.transform().SetLocalPosition({0, 0, 2});
  sensor.layer = 1;
  Collider& c = sensor.AddComponent<Collider>();
  c.shapes = {Shape::Box({1, 1, 1})};
  c.isTrigger = true;
  sensor.SetActive(true);
  GameObject& hidden = Static("Hidden", Shape::Box({1, 1, 1}), {0, 0, 8});
  hidden.layer = 2;
  // The step comes before "Hidden" is switched off, and none follows, so the casts show that
  // switching off counts at once.
  Steps(1);
  hidden.SetActive(false);

  struct Case {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    const char* hit;  // null: nothing hit
    float distance;
  };
  // The distances run to the near faces, half a unit before the centres: 1.5 for the sensor at 2,
  // 4.5 for the box at 5 and 9.5 for the one at 10, which a reach of 9 does not get to.
  const Case cases[] = {
      {"everything", 100, 0xffffffffu, true, "Sensor", 1.5f},
      {"no triggers", 100, 0xffffffffu, false, "Near", 4.5f},
      {"far layer only, past the inactive one", 100, 1u << 2, true, "Far", 9.5f},
      {"far layer out of reach", 9.0f, 1u << 2, true, nullptr, 0},
      {"empty mask", 100, 0, true, nullptr, 0},
  };
  for (const Case& k : cases) {
    RaycastHit hit;
    // An impossible distance, so a value left unwritten on a hit would fail the check.
    hit.distance = -1;
    // The direction has length 2, yet reach and distance are in world units: a result counted in
    // direction lengths would be half as large.
    const bool found =
        Physics::Raycast({{0, 0, 0}, {0, 0, 2}}, hit, k.maxDistance, k.mask, k.hitTriggers);
    EXPECT_EQ(found, k.hit != nullptr) << k.name;
    if (!k.hit) {
      // A miss leaves the collider null, so a caller may test that as well as the return value.
      EXPECT_EQ(hit.collider, nullptr) << k.name;
      continue;
    }
    ASSERT_NE(hit.collider, nullptr) << k.name;
    EXPECT_EQ(hit.transform->gameObject().name(), k.hit) << k.name;
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.name;
    // The surface normal points back at the ray's origin.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << k.name;
  }
}

TEST_F(PhysicsTest, TheCollisionMatrixDecidesWhichLayersMeet) {
  for (const bool collide : {true, false}) {
    PhysicsSettings settings;
    settings.layerNames[1] = "Coin";
    settings.layerNames[2] = "Ground";
    // Comes before NameToLayer, which looks up the names given here.
    Physics::Configure(settings);
    Physics::SetLayerCollision(1, 2, collide);
    // Set as (1, 2) and read as (2, 1): the order of the two layers does not matter.
    EXPECT_EQ(Physics::GetLayerCollision(2, 1), collide);
    GameObject& floor = Floor();
    floor.layer = Physics::NameToLayer("Ground");
    GameObject& ball = GameObject::Create("Ball");
    ball.SetActive(false);
    ball.layer = Physics::NameToLayer("Coin");
    ball.transform().SetLocalPosition({0, 1, 0});
    ball.AddComponent<Collider>().shapes = {Shape::Sphere(0.25f)};
    ball.AddComponent<Rigidbody>();
    ball.SetActive(true);
    // In 2 s a ball that nothing holds falls almost 20 units, far below the limit of -5.
    Steps(100);
    if (collide)
      EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
    else
      EXPECT_LT(ball.transform().position().y, -5.0f);
    // The next round builds its own floor and ball, so both go, and a step runs to remove them.
    GameObject::Destroy(floor);
    GameObject::Destroy(ball);
    Steps(1);
  }
}

// Moved to a layer that ignores what it overlaps, an object leaves it at the next step: the trigger
// reports an exit and nothing more, the floor no longer holds a body up.
TEST_F(PhysicsTest, AnObjectMovedToALayerThatIgnoresWhatItTouchesLeavesIt) {
  PhysicsSettings settings;
  settings.layerNames[1] = "Coin";
  settings.layerNames[2] = "Zone";
  settings.layerNames[3] = "Carried";
  Physics::Configure(settings);
  // Layer 3 ignores the zone's layer and layer 0, where the floor is; layer 1 still meets both.
  Physics::SetLayerCollision(3, 2, false);
  Physics::SetLayerCollision(3, 0, false);
  std::vector<std::string> log;
  GameObject& zone = GameObject::Create("Zone");
  zone.SetActive(false);
  zone.layer = 2;
  Collider& c = zone.AddComponent<Collider>();
  c.shapes = {Shape::Box({1, 1, 1})};
  c.isTrigger = true;
  zone.AddComponent<TriggerLog>(&log);
  zone.SetActive(true);
  GameObject& mover = Body("Mover", Shape::Sphere(0.1f), {0, 0, 0}, true);
  mover.layer = 1;
  Steps(2);
  // Drops the enter and stay entries, so what follows comes from the layer change alone.
  log.clear();
  mover.layer = 3;
  Steps(3);
  // Three steps and a single entry: the exit is not repeated, and no stay slips in.
  EXPECT_EQ(log, std::vector<std::string>{"Zone exit Mover"});

  Floor();
  GameObject& coin = Body("Coin", Shape::Cylinder(0.1f, 0.02f), {3, 0.5f, 0});
  coin.layer = 1;
  Steps(100);
  // The coin must first lie on the floor, its centre half of 0.02 above it, or the fall below
  // would prove nothing.
  ASSERT_NEAR(coin.transform().position().y, 0.01f, 0.01f);
  coin.layer = 3;
  coin.GetComponent<Rigidbody>()->AddForce({0, -1, 0}, ForceMode::Impulse);  // wakes it
  Steps(50);
  EXPECT_LT(coin.transform().position().y, -1.0f);
}

// Coins of the crowd layers share a broadphase tree of their own: they still land on the floor,
// meet triggers and ray casts, and a crowd layer made to meet itself leaves the crowd, so its coins
// stack again.
TEST_F(PhysicsTest, CrowdBodiesMeetEverythingElseAndLeaveTheCrowdWhenTheirLayerMeetsItself) {
  PhysicsSettings settings;
  settings.layerNames[1] = "Coin";
  settings.layerNames[2] = "Zone";
  settings.layerNames[3] = "Carried";
  // One bit for each layer: bits 1 and 3.
  settings.crowdLayers = (1u << 1) | (1u << 3);
  Physics::Configure(settings);
  // Covers each pairing of the two crowd layers, including each with itself.
  for (const auto& [a, b] : {std::pair{1, 1}, std::pair{1, 3}, std::pair{3, 3}})
    Physics::SetLayerCollision(a, b, false);
  std::vector<std::string> log;
  GameObject& zone = GameObject::Create("Zone");
  zone.SetActive(false);
  zone.layer = 2;
  zone.transform().SetLocalPosition({0, 0.5f, 0});
  Collider& c = zone.AddComponent<Collider>();
  c.shapes = {Shape::Box({1, 0.4f, 1})};
  c.isTrigger = true;
  zone.AddComponent<TriggerLog>(&log);
  zone.SetActive(true);
  Floor();
  const auto coin = [](const char* name, int layer, float y) -> GameObject& {
    GameObject& o = GameObject::Create(name);
    o.SetActive(false);
    // The layer is set before the coin wakes, so it enters the world as a crowd body.
    o.layer = layer;
    o.transform().SetLocalPosition({0, y, 0});
    o.AddComponent<Collider>().shapes = {Shape::Cylinder(0.1f, 0.02f)};
    o.AddComponent<Rigidbody>();
    o.SetActive(true);
    return o;
  };
  GameObject& a = coin("A", 1, 1.0f);
  GameObject& b = coin("B", 3, 1.2f);
  Steps(150);
  // Through the zone onto the floor, one inside the other: crowd bodies never meet.
  EXPECT_NEAR(a.transform().position().y, 0.01f, 0.01f);
  EXPECT_NEAR(b.transform().position().y, 0.01f, 0.01f);
  for (const char* entry : {"Zone enter A", "Zone exit A", "Zone enter B", "Zone exit B"})
    EXPECT_NE(std::find(log.begin(), log.end(), entry), log.end()) << entry;
  RaycastHit hit;
  // The mask lets layer 1 through alone, so A is hit even though B lies in the same place.
  ASSERT_TRUE(Physics::Raycast({{0, 2, 0}, {0, -1, 0}}, hit, 5.0f, 1u << 1, false));
  EXPECT_EQ(&hit.collider->gameObject(), &a);

  Physics::SetLayerCollision(1, 1, true);
  GameObject& top = coin("Top", 1, 0.5f);
  Steps(100);
  // One of the two lies on the other.
  const float ya = a.transform().position().y, yt = top.transform().position().y;
  // The floor coin's centre is at 0.01 and the upper one's a full thickness of 0.02 higher. Taking
  // the larger and smaller value leaves open which of them is on top.
  EXPECT_NEAR(std::max(ya, yt), 0.03f, 0.01f);
  EXPECT_NEAR(std::min(ya, yt), 0.01f, 0.01f);

  // A body without gravity that changes tree on a layer change keeps floating.
  GameObject& floating = coin("Floating", 3, 2.0f);
  // The body was awake when this was set, so it is switched off and on to read the field again.
  floating.GetComponent<Rigidbody>()->useGravity = false;
  floating.SetActive(false);
  floating.SetActive(true);
  Steps(2);
  floating.layer = 0;
  Steps(50);
  // One second with gravity would have dropped it by almost 5.
  EXPECT_NEAR(floating.transform().position().y, 2.0f, 1e-3f);
}

// Crowd bodies are walked only against the layers they meet, and only bodies whose layer meets
// theirs find them: a coin moved to a crowd layer that ignores the floor and the hand falls
// through the one and leaves the other, and a parked coin is found by nothing until it comes back.
TEST_F(PhysicsTest, ACrowdBodyMeetsOnlyWhatItsLayerMeetsAndAParkedOneNothing) {
  PhysicsSettings settings;
  settings.layerNames[1] = "Coin";
  settings.layerNames[3] = "Carried";
  settings.layerNames[4] = "Hand";
  settings.crowdLayers = (1u << 1) | (1u << 3);
  settings.crowdLookahead = 2;
  Physics::Configure(settings);
  // Layer 3 ends up ignoring the crowd, the floor on 0 and the hand on 4. Layer 1 still meets the
  // floor and the hand, and the hand ignores the floor.
  for (const auto& [a, b] : {std::pair{1, 1}, std::pair{1, 3}, std::pair{3, 3}, std::pair{3, 0},
                             std::pair{3, 4}, std::pair{4, 0}})
    Physics::SetLayerCollision(a, b, false);
  Floor();
  std::vector<std::string> log;
  GameObject& hand = GameObject::Create("Hand");
  hand.SetActive(false);
  hand.layer = 4;
  // With radius 0.3 at this height the hand covers a coin lying on the floor near x = 0.
  hand.transform().SetLocalPosition({0, 0.1f, 0});
  Collider& trigger = hand.AddComponent<Collider>();
  trigger.shapes = {Shape::Sphere(0.3f)};
  trigger.isTrigger = true;
  hand.AddComponent<Rigidbody>().SetKinematic(true);
  hand.AddComponent<TriggerLog>(&log);
  hand.SetActive(true);
  GameObject& coin = Body("C", Shape::Cylinder(0.1f, 0.02f), {0, 1, 0});
  coin.layer = 1;
  GameObject& parked = Body("P", Shape::Cylinder(0.1f, 0.02f), {3, 1, 0});
  parked.layer = 1;
  Steps(100);
  ASSERT_NEAR(coin.transform().position().y, 0.01f, 0.01f);
  EXPECT_NE(std::find(log.begin(), log.end(), "Hand enter C"), log.end());

  // Parked where the hand will sweep, it is not reported; back at the hand, it is.
  parked.SetActive(false);
  // Moved while switched off, to within 0.1 of the hand's centre, so only its being parked keeps
  // it out of the log.
  parked.transform().SetLocalPosition({0.1f, 0.1f, 0});
  log.clear();
  for (int i = 0; i < 10; ++i) {
    // Swings between 0 and 0.01, so the hand keeps moving while the overlap with the lying coin
    // never breaks.
    hand.transform().SetLocalPosition({0.01f * static_cast<float>(i % 2), 0.1f, 0});
    Steps(1);
  }
  // One stay for each of the ten steps, with none lost and none doubled.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Hand stay C"), 10);
  EXPECT_EQ(std::find(log.begin(), log.end(), "Hand enter P"), log.end());
  parked.SetActive(true);
  Steps(2);
  EXPECT_NE(std::find(log.begin(), log.end(), "Hand enter P"), log.end());

  // From here on a stay would mean that the trigger still held the coin after its layer changed.
  log.clear();
  coin.layer = 3;
  coin.GetComponent<Rigidbody>()->AddForce({0, -1, 0}, ForceMode::Impulse);  // wakes it
  Steps(50);
  EXPECT_LT(coin.transform().position().y, -1.0f);
  EXPECT_NE(std::find(log.begin(), log.end(), "Hand exit C"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "Hand stay C"), log.end());
}

// A kinematic body moved by its transform pushes the dynamic bodies it meets with the velocity of
// its moves; a trigger, or one whose layer meets no dynamic body, has no velocity to give.
TEST_F(PhysicsTest, AMovedKinematicBodyPushesWithItsVelocityOnlyWhereItCanPush) {
  Physics::SetLayerCollision(2, 0, false);
  Floor();
  // There is a gap of 0.1 between crate and pusher, so contact begins after about five steps of
  // 0.02.
  GameObject& crate = Body("Crate", Shape::Box({0.2f, 0.2f, 0.2f}), {0.3f, 0.1f, 0});
  GameObject& pusher = Body("Pusher", Shape::Box({0.2f, 0.2f, 0.2f}), {0, 0.1f, 0}, true);
  GameObject& ghost = Body("Ghost", Shape::Box({0.2f, 0.2f, 0.2f}), {0, 0.1f, 2}, true);
  ghost.layer = 2;
  GameObject& sensor = Body("Sensor", Shape::Sphere(0.1f), {0, 0.5f, -2}, true);
  sensor.GetComponent<Collider>()->isTrigger = true;
  // The body woke before isTrigger was set; switching it off and on lets the collider be taken in
  // again as a trigger.
  sensor.SetActive(false);
  sensor.SetActive(true);
  Steps(20);
  for (int i = 1; i <= 25; ++i) {
    const Vec3 step(0.02f * static_cast<float>(i), 0, 0);  // 1 m/s along X
    pusher.transform().SetLocalPosition(Vec3(0, 0.1f, 0) + step);
    ghost.transform().SetLocalPosition(Vec3(0, 0.1f, 2) + step);
    sensor.transform().SetLocalPosition(Vec3(0, 0.5f, -2) + step);
    Steps(1);
  }
  // A move of 0.02 in a step of 0.02 s.
  EXPECT_NEAR(pusher.GetComponent<Rigidbody>()->velocity().x, 1.0f, 1e-3f);
  EXPECT_GT(crate.GetComponent<Rigidbody>()->velocity().x, 0.5f);
  // The pusher ends at x = 0.5, so the crate, which started at 0.3, must have been carried well
  // along.
  EXPECT_GT(crate.transform().position().x, 0.45f);
  EXPECT_EQ(ghost.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));
  EXPECT_EQ(sensor.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

// Coins dropped on a floor at any tilt come to rest on it, never in it: flat ones on their face,
// the others on their face or their rim, above the floor and inside its edges.
TEST_F(PhysicsTest, CoinsDroppedAtAnyTiltRestOnTheFloorNotInIt) {
  Floor();
  const float radius = 0.022f, half = 0.006f;
  std::vector<GameObject*> coins;
  const float tilts[] = {0, 3, 10, 30, 60, 85, 90};
  for (std::size_t i = 0; i < std::size(tilts); ++i) {
    GameObject& coin =
        Body("Coin", Shape::Cylinder(radius, 2 * half), {0.2f * static_cast<float>(i), 0.15f, 0});
    coin.transform().SetLocalRotation(EulerDegrees({tilts[i], 15.0f * static_cast<float>(i), 0}));
    coin.GetComponent<Rigidbody>()->mass = 0.005f;
    coins.push_back(&coin);
  }
  Steps(150);
  for (std::size_t i = 0; i < coins.size(); ++i) {
    const float y = coins[i]->transform().position().y;
    EXPECT_GT(y, half - 0.0015f) << tilts[i] << " degrees";
    EXPECT_LT(y, radius + 0.0015f) << tilts[i] << " degrees";
    if (tilts[i] < 5) {
      EXPECT_NEAR(y, half, 0.001f) << tilts[i] << " degrees";
    }
  }
}

TEST_F(PhysicsTest, SettingsFileErrorsNameTheFileAndTheItem) {
  testing_support::TempDir assets;
  // "Coins" is not among the layers, and the message has to quote that very name.
  assets.Write("physics.json", R"({"layers": ["Default", "Coin"], "ignore": [["Coin", "Coins"]]})");
  assets.Write(
      "good.json",
      R"({"gravity": [0, -5, 0], "sleepDelay": 0.5, "sleepLinearSpeed": 0.1, "layers": ["Default", "Coin", "Box"],
                   "ignore": [["Coin", "Coin"]], "broadphaseMargin": 0.01, "contactBreakingThreshold": 0.004})");
  assets.Write("touchless.json", R"({"contactBreakingThreshold": 0})");
  // Nothing is ignored here, so Coin meets itself, which a crowd layer may not do.
  assets.Write("crowd.json", R"({"layers": ["Default", "Coin"], "crowdLayers": ["Coin"]})");
  Resources::SetRoot(assets.path());
  try {
    Physics::LoadSettings("physics.json");
    FAIL() << "an unknown layer was accepted";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("physics.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"Coins\""), std::string::npos) << e.what();
  }
  try {
    Physics::LoadSettings("touchless.json");
    FAIL() << "a zero contact threshold was accepted";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("touchless.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("contactBreakingThreshold"), std::string::npos);
  }
  try {
    Physics::LoadSettings("crowd.json");
    FAIL() << "a crowd layer that meets itself was accepted";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("crowd.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"Coin\" and \"Coin\""), std::string::npos) << e.what();
  }
  const PhysicsSettings s = Physics::LoadSettings("good.json");
  // The loaded values go through Configure before they are read back from Physics.
  Physics::Configure(s);
  // A layer's number is its place in the list, counted from 0; an unknown name gives -1.
  EXPECT_EQ(Physics::NameToLayer("Box"), 2);
  EXPECT_EQ(Physics::NameToLayer("Nothing"), -1);
  EXPECT_FALSE(Physics::GetLayerCollision(1, 1));
  // Layers meet unless a pair is listed under "ignore".
  EXPECT_TRUE(Physics::GetLayerCollision(1, 2));
  EXPECT_EQ(Physics::settings().gravity.y, -5.0f);
  EXPECT_EQ(Physics::settings().sleepDelay, 0.5f);
  EXPECT_EQ(Physics::settings().sleepLinearSpeed, 0.1f);
  EXPECT_EQ(Physics::settings().broadphaseMargin, 0.01f);
  EXPECT_EQ(Physics::settings().contactBreakingThreshold, 0.004f);
}

// Fifty coins dropped into an open box: the poses after the fall, as raw bytes.
std::vector<float> DropCoins() {
  GameObject& box = GameObject::Create("Box");
  // One static collider with five shapes: a floor with its top at y = 0 and four walls 1 high.
  box.AddComponent<Collider>().shapes = {
      Shape::Box({2, 0.5f, 2}, {0, -0.25f, 0}), Shape::Box({0.1f, 1, 2}, {-1, 0.5f, 0}),
      Shape::Box({0.1f, 1, 2}, {1, 0.5f, 0}), Shape::Box({2, 1, 0.1f}, {0, 0.5f, -1}),
      Shape::Box({2, 1, 0.1f}, {0, 0.5f, 1})};
  std::vector<GameObject*> coins;
  for (int i = 0; i < 50; ++i) {
    GameObject& coin = GameObject::Create("Coin");
    coin.SetActive(false);
    const float f = static_cast<float>(i);
    // Seven coins to a row, and each 0.02 higher than the one before, from 0.3 up to 1.28. The
    // integer division i / 7 picks the row, 0 to 7.
    coin.transform().SetLocalPosition({0.25f * static_cast<float>(i % 7) - 0.8f, 0.3f + 0.02f * f,
                                       0.2f * static_cast<float>(i / 7) - 0.8f});
    // A different tilt for each coin gives many kinds of contact, where a difference between runs
    // would soon grow.
    coin.transform().SetEulerAngles({13.0f * f, 29.0f * f, 7.0f * f});
    coin.AddComponent<Collider>().shapes = {Shape::Cylinder(0.1f, 0.02f)};
    coin.AddComponent<Rigidbody>().continuousCollision = true;
    coin.SetActive(true);
    coins.push_back(&coin);
  }
  testing_support::RunFrames(120, 1.0 / 60.0);
  std::vector<float> poses;
  for (GameObject* coin : coins) {
    const Vec3 p = coin->transform().position();
    const Quat q = coin->transform().rotation();
    // Seven floats for each coin, with the height second; the test that reads them steps by seven
    // and relies on this order.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return poses;
}

TEST_F(PhysicsTest, EqualInputsGiveBitIdenticalPoses) {
  const std::vector<float> first = DropCoins();
  // A copy taken before the shutdown, so both runs start from the same definition in a fresh
  // engine.
  const EngineDef def = Engine::def();
  Engine::Shutdown();
  Engine::Boot(def);
  const std::vector<float> second = DropCoins();
  ASSERT_EQ(first.size(), second.size());
  // Compares bits, not values, so a change in the last digit of one number is enough to fail.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The coins came to rest inside the box.
  for (std::size_t i = 0; i < first.size(); i += 7) {
    // A centre may be at most 0.02 below the floor's top, and must be under half the height of the
    // walls.
    EXPECT_GT(first[i + 1], -0.02f);
    EXPECT_LT(first[i + 1], 0.5f);
  }
}

TEST_F(PhysicsTest, APooledBodyIsParkedAndRestoredWithoutTouchingTheHeap) {
  Floor();
  GameObject& coin = Body("Coin", Shape::Cylinder(0.1f, 0.02f), {0, 1, 0});
  Steps(1);
  // The number to hold: parking and restoring must neither add a body nor lose one.
  const std::size_t bodies = Physics::bodyCount();
  // One round of pooling: switch off, let a step see it, place the coin elsewhere, switch on and
  // let it fall. The 0.6 s at the end is long enough for it to land, so contacts are made in each
  // round.
  const auto cycle = [&](int i) {
    coin.SetActive(false);
    Steps(1);
    coin.transform().SetLocalPosition({0.1f * static_cast<float>(i % 5), 1, 0});
    coin.SetActive(true);
    Steps(30);
  };
  // The first round grows the solver's buffers to the largest contact count it meets.
  for (int i = 0; i < 20; ++i) cycle(i);
  // Counting starts after twenty warm-up rounds, and the twenty that follow repeat the same
  // positions.
  testing_support::HeapCounter::Begin();
  for (int i = 0; i < 20; ++i) cycle(i);
  EXPECT_EQ(testing_support::HeapCounter::End(), 0);
  EXPECT_EQ(Physics::bodyCount(), bodies);
  // Back in play each time: it fell from where it was placed.
  EXPECT_LT(coin.transform().position().y, 0.5f);
  // The last round has i = 19, and 19 % 5 = 4 puts the coin at 0.4.
  EXPECT_NEAR(coin.transform().position().x, 0.1f * 4, 0.1f);
}

// The step leaves parked bodies out of its passes, so a body coming back must take up nothing
// from its time parked: set down on the floor, it settles and falls asleep to the bit and to the
// step as a new body does (one that slept before it was parked must not sleep at once).
TEST_F(PhysicsTest, ABodyBackFromTheParkSettlesAndSleepsAsANewOneDoes) {
  const auto setDown = [](bool parkFirst) {
    Floor();
    GameObject& coin = Body("Coin", Shape::Cylinder(0.1f, 0.02f), {0.3f, 0.4f, 0});
    coin.GetComponent<Rigidbody>()->continuousCollision = true;
    if (parkFirst) {
      Steps(200);  // it lands and goes to sleep before it is parked
      coin.SetActive(false);
      Steps(50);
    }
    coin.transform().SetLocalPosition({0, 0.0105f, 0});
    coin.transform().SetEulerAngles({2, 0, 0});
    if (parkFirst) coin.SetActive(true);
    std::vector<float> seen;
    for (int step = 1; step <= 150 && seen.empty(); ++step) {
      Steps(1);
      if (coin.GetComponent<Rigidbody>()->IsSleeping()) seen.push_back(static_cast<float>(step));
    }
    const Vec3 p = coin.transform().position();
    const Quat q = coin.transform().rotation();
    seen.insert(seen.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    return seen;
  };
  const std::vector<float> fresh = setDown(false);
  const EngineDef def = Engine::def();
  Engine::Shutdown();
  Engine::Boot(def);
  const std::vector<float> back = setDown(true);
  ASSERT_EQ(fresh.size(), 8u) << "the new coin never slept";
  ASSERT_EQ(back.size(), fresh.size());
  EXPECT_GT(fresh[0], 50.0f);  // the sleep delay runs from when it is set down
  EXPECT_EQ(back[0], fresh[0]);
  EXPECT_EQ(std::memcmp(fresh.data(), back.data(), fresh.size() * sizeof(float)), 0);
}

// The step's lists of bodies in play follow parks and returns in place, and are remade whole when
// a body is added: whichever bodies come and go, in whatever order and however often in a frame,
// each one in play falls and each parked one stays where it was.
TEST_F(PhysicsTest, BodiesParkedAndBroughtBackInAnyOrderFallOnlyWhileInPlay) {
  std::vector<GameObject*> coins;
  const auto add = [&coins] {
    const float x = 0.3f * static_cast<float>(coins.size());
    coins.push_back(&Body("Coin", Shape::Sphere(0.05f), {x, 100, 0}));
  };
  for (int i = 0; i < 8; ++i) add();
  Steps(1);
  std::uint32_t seed = 5;
  int parkedFrames = 0;
  for (int round = 0; round < 30; ++round) {
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1664525u + 1013904223u;
      GameObject& coin = *coins[(seed >> 8) % coins.size()];
      coin.SetActive(!coin.activeSelf());
    }
    if (round == 10 || round == 20) add();
    std::vector<float> before;
    for (GameObject* coin : coins) before.push_back(coin->transform().position().y);
    Steps(2);
    for (std::size_t i = 0; i < coins.size(); ++i) {
      const float y = coins[i]->transform().position().y;
      if (coins[i]->activeSelf()) {
        EXPECT_LT(y, before[i]) << "coin " << i << ", round " << round;
      } else {
        EXPECT_EQ(y, before[i]) << "coin " << i << ", round " << round;
        ++parkedFrames;
      }
    }
  }
  EXPECT_GT(parkedFrames, 30);
}

}  // namespace
}  // namespace platform
