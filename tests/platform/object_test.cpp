/*
 * Drives game objects through creation, activation, copying, reparenting and destruction, and
 * checks which component hooks run and in what order. Most tests attach recorders that append
 * "label.Hook" to the fixture's journal, clear it once the setup is done, act, run a number of
 * frames, and compare the journal as a whole. That split matters, because some hooks run inside
 * the call itself while Start, the update hooks and OnDestroy wait for a frame. Other tests look
 * at transforms: world poses along the parent chain, the caching of those poses, Euler angle
 * conversion and lookup by path.
 */
#include "platform/object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "probe_components.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

using testing_support::BootedEngine;
using testing_support::Recorder;
using testing_support::Wired;
using Journal = std::vector<std::string>;

// Recorders hold a pointer to this journal, so the hooks of several components land in one
// sequence and their relative order can be compared. The test framework builds a new fixture for
// each test, so no entries carry over.
class ObjectTest : public BootedEngine {
 protected:
  Journal log;
};

// Outside a build scope AddComponent runs Awake and OnEnable before it returns, while Start waits
// for the next frame. Within a frame the order is FixedUpdate, Update, LateUpdate.
TEST_F(ObjectTest, HooksRunInLifecycleOrderAcrossFrames) {
  GameObject& o = GameObject::Create("o");
  o.AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(log, (Journal{"a.Awake", "a.OnEnable"}));

  log.clear();
  RunFrames(2);  // the first fixed step falls in frame 2 (0.033 s)
  EXPECT_EQ(log, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                          "a.LateUpdate"}));

  log.clear();
  // Destruction has two stages: OnDisable runs inside this call, OnDestroy during the next frame.
  // In between the object can still be queried, which the check of activeInHierarchy relies on.
  GameObject::Destroy(o);
  EXPECT_EQ(log, (Journal{"a.OnDisable"}));
  EXPECT_FALSE(o.activeInHierarchy());
  RunFrames(1);
  EXPECT_EQ(log, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

// Adds a recorder to a new object during its first Update.
class Spawner : public Component {
 public:
  CATBOX_COMPONENT(Spawner)
  explicit Spawner(Journal* journal) : journal_(journal) {}
  // The flag limits this to one spawn however many frames run. "spawned" is written after
  // AddComponent returns, so its place in the journal shows that Awake and OnEnable of the new
  // recorder ran within that call.
  void Update() override {
    if (spawned_) return;
    spawned_ = true;
    GameObject::Create("late").AddComponent<Recorder>(journal_, "late");
    journal_->push_back("spawned");
  }

 private:
  Journal* journal_;
  bool spawned_ = false;
};

// The spawner is created before "b", so its Update comes first and "late" already exists when "b"
// gets its Update. Even so "late" receives neither Update nor LateUpdate in that frame.
TEST_F(ObjectTest, StartRunsInCreationOrderBeforeTheFirstUpdate) {
  GameObject::Create("s").AddComponent<Spawner>(&log);
  GameObject::Create("b").AddComponent<Recorder>(&log, "b");
  log.clear();
  RunFrames(1);
  // "late" was made during Update: no Update in that frame, Start first in the next.
  EXPECT_EQ(log, (Journal{"b.Start", "late.Awake", "late.OnEnable", "spawned", "b.Update",
                          "b.LateUpdate"}));
  log.clear();
  RunFrames(1);  // holds the first fixed step, where "late" has not started yet
  // Start of "late" precedes the Update of "b", since pending Starts run before any Update of the
  // frame. Updates then follow creation order, "b" before "late".
  EXPECT_EQ(log, (Journal{"b.FixedUpdate", "late.Start", "b.Update", "late.Update", "b.LateUpdate",
                          "late.LateUpdate"}));
}

// Overrides only LateUpdate; its subclass overrides nothing of its own.
class LateNoter : public Component {
 public:
  CATBOX_COMPONENT(LateNoter)
  explicit LateNoter(Journal* journal) : journal_(journal) {}
  void LateUpdate() override { journal_->push_back("late"); }

 private:
  Journal* journal_;
};
// Covers a hook found only in a base class: the engine must still call LateUpdate on this type
// although the type itself declares none.
class InheritsLate : public LateNoter {
 public:
  CATBOX_COMPONENT(InheritsLate)
  using LateNoter::LateNoter;
};

// Two components note one entry a frame, so three frames give six. The object is switched off
// before its recorder is added, which keeps that recorder from waking until much later.
TEST_F(ObjectTest, FrameHooksReachOverridesInheritedAndCopiesEnabledLongAfterTheyWereMade) {
  GameObject::Create("l").AddComponent<LateNoter>(&log);
  GameObject::Create("i").AddComponent<InheritsLate>(&log);
  GameObject& pooled = GameObject::Create("pooled");
  pooled.SetActive(false);
  pooled.AddComponent<Recorder>(&log, "p");
  RunFrames(3);
  EXPECT_EQ(log, (Journal{"late", "late", "late", "late", "late", "late"}));

  log.clear();
  // A copy of an inactive object is inactive too and stays silent: the two frames that follow add
  // only the four "late" entries. Recorder copies keep the journal and the label, so both later
  // write as "p".
  GameObject& copy = GameObject::Instantiate(pooled);
  RunFrames(2);
  copy.SetActive(true);
  pooled.SetActive(true);
  RunFrames(1);
  // The two activations run one after the other, each giving Awake then OnEnable. The frame after
  // them works phase by phase: both Starts, both Updates, then the LateUpdates with the two older
  // components first.
  EXPECT_EQ(log, (Journal{"late", "late", "late", "late", "p.Awake", "p.OnEnable", "p.Awake",
                          "p.OnEnable", "p.Start", "p.Start", "p.Update", "p.Update", "late",
                          "late", "p.LateUpdate", "p.LateUpdate"}));
}

// While a scope is open, added components do not wake, so fields can be filled in before Awake
// reads them. Outside a scope, Awake would run inside AddComponent and see the value before the 7
// was assigned.
TEST_F(ObjectTest, BuildScopeWakesAfterFieldsAreSetInAdditionOrder) {
  Wired* wired = nullptr;
  GameObject* sleeper = nullptr;
  {
    SceneBuildScope scope;
    wired = &GameObject::Create("w").AddComponent<Wired>();
    wired->value = 7;
    GameObject::Create("b").AddComponent<Recorder>(&log, "b");
    {
      // The end of a nested scope wakes nothing; the journal is still empty after it. Only the
      // outermost scope's end does, and "c" then follows "b" in the order they were added.
      SceneBuildScope inner;
      GameObject::Create("c").AddComponent<Recorder>(&log, "c");
    }
    sleeper = &GameObject::Create("sleeper");
    // The object is already inactive when the scope closes, so its recorder is passed over there
    // and wakes at the SetActive(true) further down.
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>(&log, "z");
    EXPECT_EQ(wired->seenInAwake, -1);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(wired->seenInAwake, 7);
  EXPECT_EQ(log, (Journal{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));

  log.clear();
  sleeper->SetActive(true);  // an inactive object's components wake on first activation
  EXPECT_EQ(log, (Journal{"z.Awake", "z.OnEnable"}));
}

// The steps form one sequence: each starts from the state the previous one left, so reordering or
// removing a step changes what the later ones should expect.
TEST_F(ObjectTest, ActivationRunsTheHooksOfComponentsWhoseStateChanges) {
  GameObject& parent = GameObject::Create("parent");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child", &parent.transform());
  Recorder& c = child.AddComponent<Recorder>(&log, "c");
  Recorder& d = child.AddComponent<Recorder>(&log, "d");
  // Disabled before it ever woke, which separates the two hooks: first activation still gives "d"
  // its Awake, but no OnEnable until the last step enables it.
  d.SetEnabled(false);

  struct Step {
    const char* what;
    std::function<void()> act;
    Journal expected;
  };
  const std::vector<Step> steps = {
      {"first activation wakes even disabled components",
       [&] { parent.SetActive(true); },
       {"c.Awake", "c.OnEnable", "d.Awake"}},
      {"child off", [&] { child.SetActive(false); }, {"c.OnDisable"}},
      {"parent off while child is off", [&] { parent.SetActive(false); }, {}},
      {"child on under an inactive parent", [&] { child.SetActive(true); }, {}},
      {"parent on: enable again, no second Awake", [&] { parent.SetActive(true); }, {"c.OnEnable"}},
      {"disable a component", [&] { c.SetEnabled(false); }, {"c.OnDisable"}},
      {"disable it twice", [&] { c.SetEnabled(false); }, {}},
      {"toggle the parent with it disabled",
       [&] {
         // Both components are disabled by now, so the object's state changes twice without a
         // hook: OnEnable and OnDisable follow the component's effective state, not the object's
         // alone.
         parent.SetActive(false);
         parent.SetActive(true);
       },
       {}},
      {"enable both",
       [&] {
         c.SetEnabled(true);
         d.SetEnabled(true);
       },
       {"c.OnEnable", "d.OnEnable"}},
  };
  for (const Step& step : steps) {
    // Clearing here also drops anything the setup or the previous step wrote, so each comparison
    // covers a single action.
    log.clear();
    step.act();
    EXPECT_EQ(log, step.expected) << step.what;
  }
}

// Counts frames in a routine it starts on enable.
class Ticker : public Component {
 public:
  CATBOX_COMPONENT(Ticker)
  void OnEnable() override { handle = StartRoutine(Count()); }
  void Update() override { ++updates; }
  // Never finishes by itself, so a handle that no longer runs shows that something else stopped
  // it. It counts once as it enters the loop and once more each time it resumes.
  Routine Count() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  RoutineHandle handle;
  int ticks = 0;
  int updates = 0;
};

// Each way of switching off must stop the routine at once, without waiting for a frame, and must
// also end the Updates.
TEST_F(ObjectTest, SwitchingOffStopsRoutinesAndUpdates) {
  struct Case {
    const char* what;
    std::function<void(GameObject& parent, GameObject& self, Ticker& ticker)> off;
  };
  const std::vector<Case> cases = {
      {"own object off", [](GameObject&, GameObject& self, Ticker&) { self.SetActive(false); }},
      {"parent off", [](GameObject& parent, GameObject&, Ticker&) { parent.SetActive(false); }},
      {"component disabled", [](GameObject&, GameObject&, Ticker& t) { t.SetEnabled(false); }},
      {"object destroyed",
       [](GameObject&, GameObject& self, Ticker&) { GameObject::Destroy(self); }},
  };
  for (const Case& c : cases) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& self = GameObject::Create("self", &parent.transform());
    Ticker& ticker = self.AddComponent<Ticker>();
    RunFrames(3);
    // Without this check a routine that never started would pass the later test for having
    // stopped.
    ASSERT_TRUE(ticker.handle.running()) << c.what;
    const int ticks = ticker.ticks;
    const int updates = ticker.updates;
    c.off(parent, self, ticker);
    EXPECT_FALSE(ticker.handle.running()) << c.what;
    // A destroyed object is finished off during the next frame, so its ticker must not be read
    // after that. For that case only the handle check right after the call applies.
    if (!self.destroyed()) {
      RunFrames(3);
      EXPECT_EQ(ticker.ticks, ticks) << c.what;
      EXPECT_EQ(ticker.updates, updates) << c.what;
    }
    GameObject::Destroy(parent);
    RunFrames(1);
  }
  // Counts over all four cases together, so a routine left behind by any of them shows up here.
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

// Refers to objects and components inside and outside its own hierarchy.
class Holder : public Component {
 public:
  CATBOX_COMPONENT(Holder)
  GameObject* lid = nullptr;
  Recorder* recorder = nullptr;
  GameObject* outside = nullptr;
  bool lidWasMineInAwake = false;
  // Records whether lid was already set and already a child at the time of Awake. For the original
  // it is false, since lid is still null when AddComponent wakes it; for a copy it is true only if
  // references were remapped and parents set first.
  void Awake() override { lidWasMineInAwake = lid && lid->transform().parent() == &transform(); }
  // Called on the copy, whose fields still hold the original's pointers. Map gives back the copy
  // of something inside the copied hierarchy and leaves a pointer to anything outside unchanged. A
  // pointer field not passed through the map would go on referring to the original.
  void RemapReferences(const ReferenceMap& map) override {
    lid = map.Map(lid);
    recorder = map.MapAs(recorder);
    outside = map.Map(outside);
  }
};

// The box refers to its own lid, to a component on that lid and to an object elsewhere, the three
// cases that remapping must tell apart.
TEST_F(ObjectTest, InstantiateCopiesTheHierarchyAndPointsReferencesAtTheCopies) {
  GameObject& outside = GameObject::Create("outside");
  GameObject& box = GameObject::Create("Box");
  box.tag = "Box";
  box.layer = 3;
  box.transform().SetLocalPosition({1, 2, 3});
  GameObject& lid = GameObject::Create("Lid", &box.transform());
  lid.transform().SetLocalPosition({0, 1, 0});
  Recorder& lidRecorder = lid.AddComponent<Recorder>(&log, "lid");
  GameObject::Create("Hidden", &box.transform()).SetActive(false);
  Holder& holder = box.AddComponent<Holder>();
  holder.lid = &lid;
  holder.recorder = &lidRecorder;
  holder.outside = &outside;
  GameObject& shelf = GameObject::Create("Shelf");
  shelf.transform().SetLocalPosition({100, 0, 0});
  log.clear();

  // With only a parent given, the copy keeps its local position: (1, 2, 3) under the shelf at x =
  // 100, which is 101 in world space.
  GameObject& copy = GameObject::Instantiate(box, &shelf.transform());

  ASSERT_NE(&copy, &box);
  EXPECT_EQ(copy.name(), "Box");
  EXPECT_EQ(copy.tag, "Box");
  EXPECT_EQ(copy.layer, 3);
  EXPECT_EQ(copy.transform().parent(), &shelf.transform());
  EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 2, 3));
  ASSERT_EQ(copy.transform().childCount(), 2u);
  GameObject& lidCopy = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(lidCopy.name(), "Lid");
  EXPECT_FALSE(copy.transform().GetChild(1)->gameObject().activeSelf());

  Holder* holderCopy = copy.GetComponent<Holder>();
  ASSERT_NE(holderCopy, nullptr);
  EXPECT_EQ(holderCopy->lid, &lidCopy);
  EXPECT_EQ(holderCopy->recorder, lidCopy.GetComponent<Recorder>());
  EXPECT_EQ(holderCopy->outside, &outside);
  EXPECT_TRUE(holderCopy->lidWasMineInAwake);
  // The original must come out unchanged, still pointing at its own lid. The journal likewise
  // holds one wake-up, that of the copied recorder.
  EXPECT_EQ(holder.lid, &lid);
  EXPECT_EQ(log, (Journal{"lid.Awake", "lid.OnEnable"}));

  // Here the position and rotation are world values, so the shelf's offset of 100 must not show.
  // The lid sits 1 above the box, and a turn about Y leaves it there, at (5, 1, 0).
  GameObject& placed =
      GameObject::Instantiate(box, Vec3(5, 0, 0), EulerDegrees({0, 90, 0}), &shelf.transform());
  EXPECT_NEAR(glm::distance(placed.transform().position(), Vec3(5, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(placed.transform().GetChild(0)->position(), Vec3(5, 1, 0)), 0.0f,
              1e-5f);
}

// The new parent is part of what is copied. The tree ends with its branch and the copy, two
// children, and the copy holds only a branch; a copy that met itself among the children would nest
// further.
TEST_F(ObjectTest, InstantiatingUnderItselfCopiesOnlyTheOriginal) {
  GameObject& tree = GameObject::Create("tree");
  GameObject::Create("branch", &tree.transform());
  GameObject& copy = GameObject::Instantiate(tree, &tree.transform());
  EXPECT_EQ(tree.transform().childCount(), 2u);
  EXPECT_EQ(copy.transform().childCount(), 1u);
}

TEST_F(ObjectTest, WorldPoseFollowsTheParentChain) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
  parent.transform().SetLocalScale(Vec3(2.0f));
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  Transform& t = child.transform();

  const auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
  // The child's offset (1, 0, 0) is doubled to (2, 0, 0), turned by 90 degrees about Y to (0, 0,
  // -2), and added to the parent's (10, 0, 0).
  EXPECT_TRUE(near(t.position(), {10, 0, -2}));
  EXPECT_TRUE(near(t.lossyScale(), Vec3(2.0f)));
  EXPECT_TRUE(near(t.eulerAngles(), {0, 90, 0}));

  // Setting a world position goes back through the parent: the offset (0, 4, 0) lies on the
  // turning axis, so only the scale of 2 acts and the local value is (0, 2, 0).
  t.SetPosition({10, 4, 0});
  EXPECT_TRUE(near(t.localPosition(), {0, 2, 0}));

  t.SetParent(nullptr);  // keeps the world pose
  EXPECT_TRUE(near(t.localPosition(), {10, 4, 0}));
  EXPECT_TRUE(near(t.eulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(t.localScale(), Vec3(2.0f)));

  t.SetParent(&parent.transform(), false);  // keeps the local pose
  EXPECT_TRUE(near(t.localPosition(), {10, 4, 0}));
  // The kept local position now passes through the parent again: (10, 4, 0) doubles to (20, 8, 0),
  // turns to (0, 8, -20) and moves by 10 in x.
  EXPECT_TRUE(near(t.position(), {10, 8, -20}));
}

// Each world pose is read once first, so every later read meets a cached pose that a change
// must have marked stale.
TEST_F(ObjectTest, CachedWorldPosesFollowEveryChangeUpTheChain) {
  GameObject& root = GameObject::Create("root");
  GameObject& mid = GameObject::Create("mid", &root.transform());
  GameObject& leaf = GameObject::Create("leaf", &mid.transform());
  GameObject& other = GameObject::Create("other");
  Transform& r = root.transform();
  Transform& m = mid.transform();
  Transform& l = leaf.transform();
  Transform& o = other.transform();
  m.SetLocalPosition({0, 1, 0});
  l.SetLocalPosition({1, 0, 0});
  const auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
  // A version number changes when the world pose does, including through an ancestor. Comparing
  // the four numbers before and after a change shows exactly which transforms it reached.
  const auto versions = [&] {
    return std::vector<std::uint64_t>{r.version(), m.version(), l.version(), o.version()};
  };
  EXPECT_TRUE(near(l.position(), {1, 1, 0}));
  std::vector<std::uint64_t> before = versions();

  r.SetLocalPosition({5, 0, 0});  // a move of the root reaches the grandchild
  EXPECT_TRUE(near(l.position(), {6, 1, 0}));
  std::vector<std::uint64_t> after = versions();
  for (int i = 0; i < 3; ++i) EXPECT_NE(after[i], before[i]) << i;
  EXPECT_EQ(after[3], before[3]);  // an unrelated object holds still

  before = after;
  m.SetLocalRotation(EulerDegrees({0, 90, 0}));  // the middle turns: the root stays put
  EXPECT_TRUE(near(l.position(), {5, 1, -1}));
  EXPECT_TRUE(near(l.eulerAngles(), {0, 90, 0}));
  after = versions();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  EXPECT_NE(after[2], before[2]);

  before = after;
  r.SetLocalScale(Vec3(2.0f));  // the chain is not read in between: both levels are stale
  // Expected position of the leaf: its offset 1 grows to 3 and turns to -3 in z, then the root
  // doubles it to -6. The root also doubles the middle's height of 1 to 2 and adds its own 5 in x.
  m.SetLocalScale(Vec3(3.0f));
  EXPECT_TRUE(near(l.lossyScale(), Vec3(6.0f)));
  EXPECT_TRUE(near(Vec3(l.localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), {5, 2, -6}));

  // Taken after the reads above, so the poses are up to date and a version that moves can only
  // come from the assignments that follow.
  before = versions();
  r.SetLocalScale(Vec3(2.0f));  // the same value again is no change
  l.SetLocalPosition(l.localPosition());
  EXPECT_EQ(versions(), before);

  // A child taken under a moved parent whose pose nobody has read yet takes that pose.
  o.SetLocalPosition({0, 0, 7});
  EXPECT_TRUE(near(o.position(), {0, 0, 7}));
  r.SetLocalPosition({-5, 0, 0});
  // Keeping the local position (0, 0, 7) under a root at x = -5 with scale 2 gives (-5, 0, 14). A
  // parent pose left over from before the move would give x = 5 instead.
  o.SetParent(&r, false);
  EXPECT_TRUE(near(o.position(), {-5, 0, 14}));
  o.SetParent(nullptr);  // leaving keeps the world pose
  EXPECT_TRUE(near(o.position(), {-5, 0, 14}));
  r.SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(near(o.position(), {-5, 0, 14}));

  // Children read and children left unread under one parent, one of them taken away and one
  // destroyed in between: each read after a move of the parent gives the moved pose.
  GameObject& hand = GameObject::Create("hand");
  std::vector<Transform*> held;
  for (int i = 0; i < 4; ++i) {
    Transform& t = GameObject::Create("held", &hand.transform()).transform();
    t.SetLocalPosition({0, static_cast<float>(i), 0});
    GameObject::Create("look", &t);
    held.push_back(&t);
  }
  // The first three are read and the fourth is not, so the parent's next move meets children in
  // both states.
  for (int i = 0; i < 3; ++i) (void)held[static_cast<std::size_t>(i)]->position();
  held[0]->SetParent(nullptr);
  GameObject::Destroy(held[1]->gameObject());
  RunFrames(1);
  hand.transform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(near(held[2]->position(), {1, 2, 0}));
  EXPECT_TRUE(near(held[3]->GetChild(0)->position(), {1, 3, 0}));
  // Reading the inverse matrix here means it has been worked out once before the second move, so
  // the check after that move would notice an inverse that was not refreshed.
  const Vec3 origin = Vec3(held[2]->worldToLocalMatrix() * glm::vec4(1, 2, 0, 1));
  hand.transform().SetLocalPosition({2, 0, 0});
  EXPECT_TRUE(near(origin, {0, 0, 0}));
  EXPECT_TRUE(near(Vec3(held[2]->worldToLocalMatrix() * glm::vec4(2, 2, 0, 1)), {0, 0, 0}));
  EXPECT_TRUE(near(held[2]->position(), {2, 2, 0}));
  EXPECT_TRUE(near(held[3]->GetChild(0)->position(), {2, 3, 0}));
  EXPECT_TRUE(near(held[0]->position(), {0, 0, 0}));  // taken away before the moves
}

TEST(EulerDegrees, TurnsZThenXThenY) {
  // The order shows in the result: X first sends (0, 0, 1) to (0, -1, 0), which Y leaves alone.
  // With Y first the vector would become (1, 0, 0) and X would leave it there.
  const Quat q = EulerDegrees({90, 90, 0});
  const Vec3 v(0, 0, 1);
  // Z first (no effect here), X sends forward to down, Y then leaves down as down.
  EXPECT_LT(glm::distance(q * v, Vec3(0, -1, 0)), 1e-5f);
  // In a quaternion product the rightmost factor acts first, so this spells out Z, then X, then Y.
  const Quat order = EulerDegrees({0, 90, 0}) * EulerDegrees({90, 0, 0}) * EulerDegrees({0, 0, 30});
  EXPECT_LT(glm::distance(EulerDegrees({90, 90, 30}) * Vec3(1, 0, 0), order * Vec3(1, 0, 0)),
            1e-5f);
  EXPECT_LT(glm::distance(EulerDegrees({0, 90, 0}) * Vec3(1, 0, 0), Vec3(0, 0, -1)), 1e-5f);
}

TEST(EulerDegrees, RoundTripsThroughTheQuaternion) {
  // The last two rows put x at 90 and at 270, which is -90. There Y and Z turn about the same
  // axis, so many pairs of angles describe one rotation.
  const Vec3 cases[] = {{0, 0, 0},    {30, 45, 60}, {10, 200, 350}, {300, 10, 20},
                        {89, 270, 5}, {90, 30, 0},  {270, 120, 0}};
  for (const Vec3 degrees : cases) {
    const Vec3 back = ToEulerDegrees(EulerDegrees(degrees));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Compared as rotations: the angles themselves are unique only away from x = +-90.
    const Quat a = EulerDegrees(degrees);
    const Quat b = EulerDegrees(back);
    // A quaternion and its negative are the same rotation, hence the absolute value: a dot product
    // of 1 or -1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f)
        << degrees.x << "," << degrees.y << "," << degrees.z;
  }
  const Vec3 plain = ToEulerDegrees(EulerDegrees({30, 45, 60}));
  EXPECT_NEAR(plain.x, 30.0f, 1e-3f);
  EXPECT_NEAR(plain.y, 45.0f, 1e-3f);
  EXPECT_NEAR(plain.z, 60.0f, 1e-3f);
}

// GameObject::Find takes a path that starts at a root object, with or without a leading slash, so
// "Money" alone finds nothing although such an object exists. Transform::Find starts at the
// transform's own children instead.
TEST_F(ObjectTest, FindWalksPathsFromTheRoot) {
  GameObject& canvas = GameObject::Create("Canvas");
  GameObject& top = GameObject::Create("Top", &canvas.transform());
  GameObject& money = GameObject::Create("Money", &top.transform());
  // A sibling with the same name but no "Money" below: the walk must try the next "Top".
  GameObject& other = GameObject::Create("Canvas2");
  GameObject::Create("Top", &other.transform());
  GameObject& top2 = GameObject::Create("Top", &other.transform());
  GameObject& money2 = GameObject::Create("Money", &top2.transform());

  EXPECT_EQ(GameObject::Find("Canvas/Top/Money"), &money);
  EXPECT_EQ(GameObject::Find("/Canvas/Top/Money"), &money);
  EXPECT_EQ(GameObject::Find("Canvas"), &canvas);
  EXPECT_EQ(GameObject::Find("Top/Money"), nullptr);
  EXPECT_EQ(GameObject::Find("Money"), nullptr);
  EXPECT_EQ(GameObject::Find(""), nullptr);
  EXPECT_EQ(money.Path(), "Canvas/Top/Money");
  EXPECT_EQ(canvas.transform().Find("Top/Money"), &money.transform());
  EXPECT_EQ(other.transform().Find("Top/Money"), &money2.transform());
  EXPECT_EQ(canvas.transform().Find("Top/Nothing"), nullptr);

  // A destroyed object drops out of lookups at once; no frame runs before the next check.
  GameObject::Destroy(money);
  EXPECT_EQ(GameObject::Find("Canvas/Top/Money"), nullptr);
}

// Moving under an inactive parent changes only the effective state, so leaving it again brings
// OnEnable with no second Awake.
TEST_F(ObjectTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject& off = GameObject::Create("off");
  off.SetActive(false);
  GameObject& o = GameObject::Create("o");
  o.AddComponent<Recorder>(&log, "o");
  log.clear();
  o.transform().SetParent(&off.transform());
  EXPECT_EQ(log, (Journal{"o.OnDisable"}));
  o.transform().SetParent(nullptr);
  EXPECT_EQ(log, (Journal{"o.OnDisable", "o.OnEnable"}));
}

TEST_F(ObjectTest, ParentingUnderADescendantIsRefused) {
  CaptureSink sink;
  Log::AddSink(&sink);
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b", &a.transform());
  // Either call would close a loop in the parent chain, and anything walking up to the root would
  // never arrive. The call is refused with a logged error and the hierarchy stays as it was.
  a.transform().SetParent(&b.transform());
  a.transform().SetParent(&a.transform());
  // The sink is a local variable, so it has to be unregistered before the test returns.
  Log::RemoveSink(&sink);
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
  EXPECT_TRUE(sink.Contains("own descendant", LogType::Error));
}

TEST_F(ObjectTest, DestroyTakesChildrenAndTheirTweens) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.AddComponent<Recorder>(&log, "child");
  GameObject& keep = GameObject::Create("keep");
  Tweens::Move(child.transform(), {1, 0, 0}, 10.0f);
  Tweens::Move(keep.transform(), {1, 0, 0}, 10.0f);
  // Counted relative to this point, so tweens from elsewhere do not matter. Both tweens are far
  // longer than the single frame run below, so one can only vanish because its target was
  // destroyed.
  const int tweens = Tweens::ActiveCount();
  log.clear();

  GameObject::Destroy(parent);
  EXPECT_TRUE(child.destroyed());
  EXPECT_EQ(log, (Journal{"child.OnDisable"}));
  RunFrames(1);
  EXPECT_EQ(log, (Journal{"child.OnDisable", "child.OnDestroy"}));
  EXPECT_EQ(Tweens::ActiveCount(), tweens - 1);
  EXPECT_EQ(GameObject::Find("parent"), nullptr);
  EXPECT_EQ(GameObject::Find("keep"), &keep);
}

// Lifecycle entries only: the per-frame hooks would drown them.
Journal Lifecycle(const Journal& log) {
  Journal kept;
  // Matches Update, FixedUpdate and LateUpdate by their common part. A recorder label containing
  // "Update" would be dropped as well.
  for (const std::string& entry : log)
    if (entry.find("Update") == std::string::npos) kept.push_back(entry);
  return kept;
}

/// Takes its object's first child out to the root when its object is destroyed.
class Detacher : public Component {
 public:
  CATBOX_COMPONENT(Detacher)
  void OnDestroy() override { transform().GetChild(0)->SetParent(nullptr); }
};

// Destroying a parent marks its whole subtree, but the mark on a child is inherited and goes away
// if the child is moved out before the destruction is carried out.
TEST_F(ObjectTest, AChildTakenOutOfADestroyedParentLivesOn) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& kept = GameObject::Create("kept", &parent.transform());
  kept.AddComponent<Recorder>(&log, "kept");
  GameObject& keptChild = GameObject::Create("keptChild", &kept.transform());
  keptChild.AddComponent<Recorder>(&log, "keptChild");
  GameObject& doomed = GameObject::Create("doomed", &kept.transform());
  doomed.AddComponent<Recorder>(&log, "doomed");
  GameObject& shelf = GameObject::Create("shelf");
  // Lets the Starts happen before the journal is cleared. A revived object that wrongly started a
  // second time would then show in the comparison.
  RunFrames(1);
  log.clear();

  GameObject::Destroy(doomed);  // destroyed itself: it goes wherever it hangs
  GameObject::Destroy(parent);
  // Brings back "kept" and "keptChild", which were only destroyed along with the parent, and
  // enables them again. "doomed" moves along with them but was destroyed by its own call, so it
  // still gets OnDestroy.
  kept.transform().SetParent(&shelf.transform());
  EXPECT_FALSE(kept.destroyed());
  EXPECT_FALSE(keptChild.destroyed());
  EXPECT_TRUE(doomed.destroyed());
  RunFrames(2);
  EXPECT_EQ(Lifecycle(log), (Journal{"doomed.OnDisable", "kept.OnDisable", "keptChild.OnDisable",
                                     "kept.OnEnable", "keptChild.OnEnable", "doomed.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("parent"), nullptr);
  EXPECT_EQ(GameObject::Find("shelf/kept/keptChild"), &keptChild);
  EXPECT_EQ(GameObject::Find("shelf/kept/doomed"), nullptr);
  // One Update for each of the two frames since the clear: the revived child neither misses a
  // frame nor is updated twice.
  const auto updates = std::count(log.begin(), log.end(), "keptChild.Update");
  EXPECT_EQ(updates, 2);

  // Taken out by the parent's own OnDestroy, at the frame's end.
  GameObject& holder = GameObject::Create("holder");
  holder.AddComponent<Detacher>();
  // The holder needs this child by the time it is destroyed, because Detacher uses the first child
  // directly.
  GameObject& spark = GameObject::Create("spark", &holder.transform());
  spark.AddComponent<Recorder>(&log, "spark");
  RunFrames(1);
  log.clear();
  // "spark" is disabled inside this call and enabled again in the next frame, when the holder's
  // OnDestroy moves it to the root. Children must therefore not be finished off before their
  // parent's OnDestroy has run.
  GameObject::Destroy(holder);
  RunFrames(2);
  EXPECT_EQ(Lifecycle(log), (Journal{"spark.OnDisable", "spark.OnEnable"}));
  EXPECT_EQ(GameObject::Find("spark"), &spark);
  EXPECT_TRUE(spark.activeInHierarchy());

  // Under a destroyed parent it is destroyed with it; taken out again in time, it lives on.
  GameObject& late = GameObject::Create("late");
  late.AddComponent<Recorder>(&log, "late");
  GameObject& dying = GameObject::Create("dying");
  RunFrames(1);
  log.clear();
  GameObject::Destroy(dying);
  // Joining a destroyed parent has the same effect as being under it at the time: disabled and
  // marked destroyed immediately. No frame runs before the next SetParent, so the mark can still
  // be lifted.
  late.transform().SetParent(&dying.transform());
  EXPECT_TRUE(late.destroyed());
  late.transform().SetParent(nullptr);
  RunFrames(1);
  EXPECT_EQ(Lifecycle(log), (Journal{"late.OnDisable", "late.OnEnable"}));
  EXPECT_EQ(GameObject::Find("late"), &late);
}

}  // namespace
}  // namespace platform
