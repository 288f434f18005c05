/*
 * Plays a small clip and state machine, written as JSON into a temporary assets folder, on a box
 * with a cat and a hand below it. Parameters set on the Animator take effect when frames run: a
 * transition changes the state, and the new state's clip then moves the nodes it names. The tests
 * therefore count frames, at 60 a second, and look at both the current state and the hand's
 * position. A last group loads faulty files and checks that the ConfigError names the file and the
 * item at fault.
 */
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/config_error.h"
#include "platform/resources.h"
#include "support/booted_engine.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Tests address these curves by their place in the list: 0 is position, 1 rotation, 2 scale. The
// scale keys begin at 0.25 and end at 0.75, which leaves time inside the clip before the first key
// and after the last one.
constexpr const char* kGrabClip = R"({
  "length": 1.0,
  "curves": [
    { "node": "Cat/Hand", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 2, 4]], [1, [0, 0, 0]]] },
    { "node": "Cat/Hand", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]] },
    { "node": "", "property": "scale", "keys": [[0.25, [1, 1, 1]], [0.75, [2, 2, 2]]] }
  ]
})";

// Reach defaults to 1, so Grab runs at normal speed until a test changes it. Grab leaves by exit
// time alone, while the other transitions wait for a parameter. Idle and Open have no clip.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Get", "type": "trigger" },
                  { "name": "Fever", "type": "bool" },
                  { "name": "Reach", "type": "float", "default": 1 } ],
  "entry": "Idle",
  "states": [ { "name": "Idle", "loop": true },
              { "name": "Grab", "clip": "animation/grab.json", "speedParameter": "Reach" },
              { "name": "Open" } ],
  "transitions": [ { "from": "Idle", "to": "Grab", "conditions": [ { "parameter": "Get" } ] },
                   { "from": "Grab", "to": "Idle", "exitTime": 1 },
                   { "from": "any", "to": "Open", "conditions": [ { "parameter": "Fever", "equals": true } ] },
                   { "from": "Open", "to": "Idle", "conditions": [ { "parameter": "Fever", "equals": false } ] } ]
})";

class AnimationTest : public testing_support::BootedEngine {
 protected:
  // The engine is booted first; the resource root is then pointed at the temporary folder, where
  // paths such as animation/box.json are looked up.
  void SetUp() override {
    BootedEngine::SetUp();
    assets_.Write("animation/grab.json", kGrabClip);
    assets_.Write("animation/box.json", kController);
    Resources::SetRoot(assets_.path());
  }
  // A box with a cat and its hand below it, playing the box controller.
  static Animator& Box() {
    // The hierarchy must stand before SetController, which throws a ConfigError when a clip names
    // a node that is not below the animator.
    GameObject& box = GameObject::Create("Box");
    GameObject& cat = GameObject::Create("Cat", &box.transform());
    GameObject::Create("Hand", &cat.transform());
    Animator& animator = box.AddComponent<Animator>();
    animator.SetController("animation/box.json");
    return animator;
  }
  // Looks below the given animator, so a copied box yields its own hand. The path must exist, as
  // the result of Find is dereferenced unchecked.
  static Transform& HandOf(Animator& a) { return *a.transform().Find("Cat/Hand"); }

  testing_support::TempDir assets_;
};

TEST_F(AnimationTest, ClipsInterpolateBetweenKeysAndHoldOutside) {
  const auto clip = AnimationClip::FromJson(nlohmann::json::parse(kGrabClip), "grab.json");
  struct Case {
    float time;
    Vec3 position;
    float yaw;
    float scale;
  };
  // At 0.25 s the position is halfway to its 0.5 s key, giving (0, 1, 2), the yaw is a quarter of
  // 90, and the scale is at its first key. At 0.5 s the scale is midway between its two keys, 1.5.
  // Times 3 and -1 hold the last and first keys.
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 0, 1},  {0.25f, {0, 1, 2}, 22.5f, 1}, {0.5f, {0, 2, 4}, 45, 1.5f},
      {1.0f, {0, 0, 0}, 90, 2}, {3.0f, {0, 0, 0}, 90, 2},     {-1.0f, {0, 0, 0}, 0, 1},
  };
  for (const Case& k : cases) {
    const Vec3 p = clip->SampleVector(0, k.time);
    EXPECT_NEAR(glm::distance(p, k.position), 0.0f, 1e-5f) << k.time;
    const Quat expected = EulerDegrees({0, k.yaw, 0});
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(clip->SampleRotation(1, k.time), expected)), 1.0f, 1e-5f)
        << k.time;
    EXPECT_NEAR(clip->SampleVector(2, k.time).x, k.scale, 1e-5f) << k.time;
  }
  EXPECT_EQ(clip->length, 1.0f);
}

TEST_F(AnimationTest, ATriggerPlaysTheGrabWhichReturnsAtItsExitTime) {
  Animator& a = Box();
  RunFrames(3);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(HandOf(a).localPosition(), Vec3(0.0f));  // a state without a clip moves nothing

  a.SetTrigger("Get");
  RunFrames(1);
  EXPECT_EQ(a.currentState(), "Grab");
  EXPECT_FALSE(a.IsTriggerSet("Get"));  // used up by the transition
  RunFrames(29);                        // half a second of grab
  // The hand moves 4 units a second here, about 0.07 a frame, so the tolerance allows one frame of
  // offset but not two.
  EXPECT_NEAR(HandOf(a).localPosition().y, 2.0f, 0.1f);
  // 29 + 28 = 57 frames is 0.95 s, just short of the exit at 1 s; four more frames pass it.
  RunFrames(28);
  EXPECT_EQ(a.currentState(), "Grab");
  RunFrames(4);
  EXPECT_EQ(a.currentState(), "Idle");

  // Twice the animator speed: the grab is over in half the time.
  a.speed = 2.0f;
  a.SetTrigger("Get");
  RunFrames(1);
  // At double speed 29 frames advance the clip by 58/60 s, and two more take it past the end.
  RunFrames(29);
  EXPECT_EQ(a.currentState(), "Grab");
  RunFrames(2);
  EXPECT_EQ(a.currentState(), "Idle");

  // And a float parameter named as the state's speed multiplies it.
  a.speed = 1.0f;
  a.SetFloat("Reach", 0.5f);
  a.SetTrigger("Get");
  RunFrames(1);
  // At half speed 110 frames advance the clip by 55/60 s, and twelve more bring it to 61/60 s.
  RunFrames(110);
  EXPECT_EQ(a.currentState(), "Grab");
  RunFrames(12);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimationTest, BoolsSwitchFromAnyStateAndUnusedTriggersWait) {
  Animator& a = Box();
  a.SetBool("Fever", true);
  RunFrames(1);
  EXPECT_EQ(a.currentState(), "Open");
  a.SetTrigger("Get");  // Open has no transition on Get: the trigger waits
  RunFrames(5);
  EXPECT_EQ(a.currentState(), "Open");
  EXPECT_TRUE(a.IsTriggerSet("Get"));
  a.SetBool("Fever", false);
  // The way back takes two frames: the first leaves Open for Idle, and the second lets the waiting
  // Get trigger start the grab.
  RunFrames(1);
  EXPECT_EQ(a.currentState(), "Idle");
  RunFrames(1);
  EXPECT_EQ(a.currentState(), "Grab");
}

TEST_F(AnimationTest, ReactivationStartsOverAndCopiesMoveTheirOwnNodes) {
  Animator& a = Box();
  a.SetTrigger("Get");
  a.SetBool("Fever", false);
  RunFrames(10);
  ASSERT_EQ(a.currentState(), "Grab");
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  // Checked without running a frame: reactivation itself resets the state.
  EXPECT_EQ(a.currentState(), "Idle");

  // The original now rests in Idle, which has no clip, so its hand must keep exactly this position
  // while the copy grabs. A copy still bound to the original's nodes would move it.
  const Vec3 held = HandOf(a).localPosition();
  GameObject& copy = GameObject::Instantiate(a.gameObject());
  Animator& b = *copy.GetComponent<Animator>();
  b.SetTrigger("Get");
  RunFrames(30);
  EXPECT_NEAR(HandOf(b).localPosition().y, 2.0f, 0.1f);
  EXPECT_EQ(HandOf(a).localPosition(), held);
}

TEST_F(AnimationTest, AuthoringErrorsNameTheFileAndTheItem) {
  struct Case {
    const char* name;
    const char* clip;        // written to animation/bad_clip.json
    const char* controller;  // written to animation/bad.json
    const char* file;
    const char* item;
  };
  // Names a node the boxes below lack. It matters only where the controller refers to
  // bad_clip.json; in the other cases the controller itself is at fault.
  const char* handClip =
      R"({"curves": [{"node": "Cat/Paw", "property": "position", "keys": [[0, [0, 0, 0]]]}]})";
  const Case cases[] = {
      {"missing node", handClip,
       R"({"states": [{"name": "A", "clip": "animation/bad_clip.json"}]})", "bad_clip.json",
       "\"Cat/Paw\""},
      {"unknown state", handClip,
       R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "bad.json", "\"B\""},
      {"unknown parameter", handClip,
       R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go"}]}]})",
       "bad.json", "\"Go\""},
      {"loop not a flag", handClip, R"({"states": [{"name": "A", "loop": "yes"}]})", "bad.json",
       "\"loop\""},
      {"speed not a number", handClip, R"({"states": [{"name": "A", "speed": [2]}]})", "bad.json",
       "\"speed\""},
      {"unknown property",
       R"({"curves": [{"node": "Cat", "property": "colour", "keys": [[0, [0, 0, 0]]]}]})",
       R"({"states": [{"name": "A", "clip": "animation/bad_clip.json"}]})", "bad_clip.json",
       "\"colour\""},
  };
  int n = 0;
  for (const Case& k : cases) {
    // A fresh file name per case: controllers are read once per process.
    const std::string controller = "animation/bad" + std::to_string(n++) + ".json";
    assets_.Write("animation/bad_clip.json", k.clip);
    assets_.Write(controller, k.controller);
    // The clip file is rewritten under the same name for each case, so cached resources are
    // dropped before the next load.
    Resources::ClearCache();
    Resources::SetRoot(assets_.path());
    GameObject& box = GameObject::Create("Box");
    // Cat exists, so the unknown property case gets past its node and fails on "colour".
    GameObject::Create("Cat", &box.transform());
    Animator& a = box.AddComponent<Animator>();
    try {
      a.SetController(controller);
      // Without this, a faulty file that loads without an exception would pass unnoticed.
      ADD_FAILURE() << k.name << ": accepted";
    } catch (const ConfigError& e) {
      const std::string what = e.what();
      // The table says bad.json for the controller, which is really numbered: the third case
      // expects bad2.json in the message.
      const std::string file = std::string(k.file) == "bad.json" ? controller : k.file;
      EXPECT_NE(what.find(file), std::string::npos) << k.name << ": " << what;
      EXPECT_NE(what.find(k.item), std::string::npos) << k.name << ": " << what;
    }
  }
  Animator& a = Box();
  EXPECT_THROW(a.SetTrigger("Fever"), ConfigError);  // a bool, not a trigger
  EXPECT_THROW(a.SetBool("Missing", true), ConfigError);
}

}  // namespace
}  // namespace platform
