/*
 * Drives the tween system by hand and checks what it writes to transforms, UI components and plain
 * setters. A test starts tweens on the fixture's object, advances time through Run, which calls
 * the engine's tween tick in fixed steps, and reads the values back between runs. Tweens are
 * static state that outlives a test body, so teardown clears them. The component test boots an
 * engine instead, because Start and the freeing of destroyed objects need whole frames.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/backend/engine_backend.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Tweens left running, such as an endless loop, go first: they still refer to the transform
    // that Destroy takes away.
    Tweens::KillAll();
    GameObject::Destroy(object);
  }
  // Advances in steps of 1/8 s, exact in binary, so durations end on a step.
  void Run(float seconds) {
    // Seconds are rounded to whole steps: 0.375 gives 3 ticks, but 0.3 gives only 2, and anything
    // under 1/16 s gives none.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 8)); ++i)
      platform::EngineBackend::TickTweens(0.125f);
  }

  GameObject& object = GameObject::Create("tweened");
  Transform& t = object.transform();
};

// How far a rotation leaves the forward and up axes from where Euler angles `degrees` put them.
float TurnedAway(Quat q, Vec3 degrees) {
  // Comparing turned axes rather than quaternion components makes q and -q, which are the same
  // rotation, count as equal. One axis alone would miss a turn about itself.
  const Quat want = EulerDegrees(degrees);
  return glm::distance(q * Vec3(0, 0, 1), want * Vec3(0, 0, 1)) +
         glm::distance(q * Vec3(0, 1, 0), want * Vec3(0, 1, 0));
}

TEST(Ease, ValuesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float mid;
  };
  // OutQuad halfway is 1 - 0.5 * 0.5 = 0.75, and Default must match it. OutBack, with u = 0.5 - 1,
  // is 1 + 2.70158 * u^3 + 1.70158 * u^2, about 1.088, already past its end.
  const Case cases[] = {{Ease::Linear, 0.5f},
                        {Ease::InQuad, 0.25f},
                        {Ease::OutQuad, 0.75f},
                        {Ease::Default, 0.75f},
                        {Ease::InCubic, 0.125f},
                        {Ease::OutSine, std::sqrt(0.5f)},
                        {Ease::OutBack, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << static_cast<int>(c.ease);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.5f), c.mid) << static_cast<int>(c.ease);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << static_cast<int>(c.ease);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
}

TEST_F(TweenTest, StartsAfterItsDelayFromTheValueThenAndEndsExactly) {
  int completed = 0;
  Tweens::LocalMove(t, Vec3(4.0f, 0.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnComplete([&] { ++completed; });
  Run(0.25f);
  t.SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));  // moved during the delay: the tween starts here
  Run(0.25f);
  EXPECT_EQ(t.localPosition(), Vec3(2.0f, 0.0f, 0.0f));
  // Half of the duration after the delay: 2 + (4 - 2) * 0.5 = 3. A start value taken at creation
  // would give 2 instead.
  Run(0.5f);
  EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
  Run(0.375f);
  EXPECT_EQ(completed, 0);
  Run(0.125f);
  EXPECT_EQ(t.localPosition(), Vec3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Run(1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsRestartFromTheStartAndCompleteOnceAtTheEnd) {
  std::vector<float> seen;
  int completed = 0;
  const Tween tween = Tweens::Value(&seen, 0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); })
                          .SetEase(Ease::Linear)
                          .SetLoops(3)
                          .OnComplete([&] { ++completed; });
  Run(1.5f);
  // A 0.5 s loop takes four steps of a quarter each. A step that lands on the end of an earlier
  // loop writes the next loop's start, 0, and not 1; the last loop alone writes 1.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f,
                                      0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.active());

  int endlessCompleted = 0;
  Tweens::Scale(t, Vec3(2.0f), 0.25f).SetLoops(-1).OnComplete([&] { ++endlessCompleted; });
  Run(10.0f);
  EXPECT_EQ(endlessCompleted, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndOnlyThatTarget) {
  GameObject& other = GameObject::Create("other");
  int completed = 0;
  Tweens::LocalMove(t, Vec3(8.0f), 1.0f).OnComplete([&] { ++completed; });
  Tweens::Scale(t, Vec3(3.0f), 1.0f).OnComplete([&] { ++completed; });
  Tweens::Scale(other.transform(), Vec3(3.0f), 0.5f);
  Run(0.25f);
  const Vec3 stoppedAt = t.localPosition();
  // Both tweens of this transform are counted. The position must stay where the last tick left it,
  // neither snapping back nor jumping to the end.
  EXPECT_EQ(Tweens::Kill(&t), 2);
  Run(1.0f);
  EXPECT_EQ(t.localPosition(), stoppedAt);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(other.transform().localScale(), Vec3(3.0f));
  EXPECT_EQ(Tweens::Kill(&t), 0);
  GameObject::Destroy(other);
}

TEST_F(TweenTest, CallbacksMayChainOnTheSameTargetAndKillOthers) {
  // A pulse: grow, then shrink back, started from the first tween's completion.
  int shrunk = 0;
  // The shrink tween is added while a tick is still running. It must not advance in that same
  // tick: at 0.5 s the scale is exactly 2, then 1.5 halfway through shrinking, and 1 at the end.
  Tweens::Scale(t, Vec3(2.0f), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    Tweens::Scale(t, Vec3(1.0f), 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++shrunk; });
  });
  float killedValue = 0.0f;
  const int victim = 0;
  Tweens::Value(&victim, 0.0f, 1.0f, 1.0f, [&](float v) { killedValue = v; });
  // Completes at 0.25 s and kills the other tween from inside the tick, a quarter through its 1 s,
  // so the value read at 0.5 s must not change afterwards.
  Tweens::Value(&shrunk, 0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&] {
    Tweens::Kill(&victim);
  });
  Run(0.5f);
  EXPECT_EQ(t.localScale(), Vec3(2.0f));
  const float frozen = killedValue;
  Run(0.25f);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.5f);
  EXPECT_EQ(killedValue, frozen);
  Run(0.25f);
  EXPECT_EQ(t.localScale(), Vec3(1.0f));
  EXPECT_EQ(shrunk, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextTick) {
  int completed = 0;
  Tweens::ScaleX(t, 0.0f, 0.0f).OnComplete([&] { ++completed; });
  EXPECT_EQ(t.localScale().x, 1.0f);
  // Ticks directly because Run(0) would make no tick at all. Creating the tween changes nothing
  // yet, but a tick of no time is enough to finish it.
  platform::EngineBackend::TickTweens(0.0f);
  EXPECT_EQ(t.localScale().x, 0.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillObjectStopsTweensOfItsTransformComponentsAndValueTargets) {
  GameObject& ui = GameObject::Create("panel");
  auto& group = ui.AddComponent<CanvasGroup>();
  auto& image = ui.AddComponent<Image>();
  Tweens::Fade(group, 0.0f, 1.0f);
  Tweens::Color(image, platform::Color{0, 0, 0, 1}, 1.0f);
  Tweens::Scale(ui.transform(), Vec3(2.0f), 1.0f);
  Tweens::Value(&group, 0.0f, 1.0f, 1.0f, [](float) {});
  Tweens::Scale(t, Vec3(2.0f), 1.0f);
  // The four are the fade, the colour, the scale and the value tween whose target is the group's
  // address. The scale of the fixture's own transform stays active.
  EXPECT_EQ(Tweens::KillObject(ui), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  GameObject::Destroy(ui);
}

// The pool hands the slot of a finished tween to the next one made: a handle kept from the first
// must not reach the second.
TEST_F(TweenTest, AKeptHandleOfAnEndedTweenReachesNothing) {
  int firstCompleted = 0;
  int secondCompleted = 0;
  int staleCallbacks = 0;
  const Tween first = Tweens::ScaleX(t, 2.0f, 0.25f).OnComplete([&] { ++firstCompleted; });
  const Tween killed = Tweens::LocalMove(t, Vec3(1.0f), 1.0f);
  Tweens::Kill(&t);
  EXPECT_FALSE(killed.active());
  EXPECT_FALSE(first.active());

  const Tween second =
      Tweens::ScaleX(t, 3.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++secondCompleted; });
  const Tween third = Tweens::LocalMove(t, Vec3(4.0f), 0.5f).SetEase(Ease::Linear);
  for (const Tween& stale : {first, killed}) {
    // Had these calls reached the new tweens, the delay or the other ease would show in the
    // half-way values, and the endless loop or the replaced callback in the completion counts.
    stale.SetLoops(-1).SetDelay(10.0f).SetEase(Ease::OutBack).OnComplete([&] { ++staleCallbacks; });
    EXPECT_FALSE(stale.active());
  }
  EXPECT_TRUE(second.active());
  Run(0.25f);
  EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);  // linear, no delay: half way from 1 to 3
  EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
  Run(0.25f);
  EXPECT_EQ(t.localScale().x, 3.0f);
  EXPECT_EQ(secondCompleted, 1);
  EXPECT_FALSE(second.active());
  EXPECT_FALSE(third.active());
  EXPECT_EQ(firstCompleted, 0);
  EXPECT_EQ(staleCallbacks, 0);
  EXPECT_FALSE(Tween().active());
  Tween().SetLoops(2);  // a handle of no tween changes nothing either
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

/// Writes the values of a tween it owns into itself.
class Glow : public Component {
 public:
  CATBOX_COMPONENT(Glow)
  void Start() override {
    // The component is its own target, which ties the endless tween to its life. The setter holds
    // a bare this and must not run once the component is freed.
    Tweens::Value(this, 0.0f, 1.0f, 1.0f, [this](float v) {
      level = v;
      ++writes;
    }).SetLoops(-1);
  }
  float level = 0.0f;
  int writes = 0;
};

class ComponentTweenTest : public testing_support::BootedEngine {};

TEST_F(ComponentTweenTest, AValueTweenOfAComponentDiesWithIt) {
  GameObject& lamp = GameObject::Create("lamp");
  Glow& glow = lamp.AddComponent<Glow>();
  const int* writes = &glow.writes;
  RunFrames(3);
  EXPECT_GT(*writes, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  GameObject::Destroy(lamp);
  RunFrames(1);  // the object goes at the frame's end; its memory is freed then
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  RunFrames(3);  // under the address sanitizer a surviving setter would write freed memory
}

TEST_F(TweenTest, EveryKindEndsOnItsValue) {
  GameObject& ui = GameObject::Create("ui");
  auto& rect = ui.AddComponent<UIRect>();
  auto& group = ui.AddComponent<CanvasGroup>();
  auto& image = ui.AddComponent<Image>();
  Transform& child = GameObject::Create("child", &t).transform();
  t.SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));

  // The parent sits at x = 1, so the world position 5 needs a local 4; writing the target as a
  // local position would end at 6.
  Tweens::Move(child, Vec3(5.0f, 6.0f, 7.0f), 0.5f);
  Tweens::Rotate(ui.transform(), Vec3(0.0f, 90.0f, 0.0f), 0.5f);
  Tweens::SizeDelta(rect, Vec2(300.0f, 40.0f), 0.5f).SetEase(Ease::OutBack);
  Tweens::Fade(group, 0.25f, 0.5f).SetEase(Ease::OutSine);
  Tweens::Color(image, platform::Color{0.5f, 0.25f, 0.0f, 1.0f}, 0.5f).SetEase(Ease::InCubic);
  // Waits out the colour tween on the same image, then takes alpha from 1 to 0 and leaves the
  // other channels as that tween set them.
  Tweens::Fade(image, 0.0f, 0.5f).SetDelay(0.5f);
  Run(1.0f);
  EXPECT_NEAR(glm::distance(child.position(), Vec3(5.0f, 6.0f, 7.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(TurnedAway(ui.transform().rotation(), Vec3(0.0f, 90.0f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(rect.sizeDelta, Vec2(300.0f, 40.0f));
  EXPECT_EQ(group.alpha, 0.25f);
  EXPECT_EQ(image.color, (platform::Color{0.5f, 0.25f, 0.0f, 0.0f}));
  GameObject::Destroy(ui);
}

TEST_F(TweenTest, RotationsTakeTheShortestWayOrTurnBeyond360) {
  t.SetLocalRotation(EulerDegrees(Vec3(0.0f, 350.0f, 0.0f)));
  Tweens::LocalRotate(t, Vec3(0.0f, 10.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(TurnedAway(t.localRotation(), Vec3(0.0f)), 0.0f, 1e-4f);  // through 0, not 180

  Tweens::KillAll();
  t.SetLocalRotation(Quat(1, 0, 0, 0));
  // 360 degrees is the same rotation as none, so a shortest-way tween would stand still. This mode
  // turns through the angles, reaching 180 at half the duration and 270 at three quarters.
  Tweens::LocalRotate(t, Vec3(0.0f, 360.0f, 0.0f), 1.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1);
  Run(0.5f);
  EXPECT_NEAR(TurnedAway(t.localRotation(), Vec3(0.0f, 180.0f, 0.0f)), 0.0f, 1e-4f);
  Run(0.25f);
  EXPECT_NEAR(TurnedAway(t.localRotation(), Vec3(0.0f, 270.0f, 0.0f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace platform
