// The box on the authored field: the cooldown and animation-speed tables of the speed level with
// and without fever, a grab during the cooldown, which cats take part, and the fever animal.
#include <gtest/gtest.h>

#include "field_run.h"
#include "game/field/box_object.h"
#include "platform/audio.h"
#include "platform/time.h"

namespace catbox_test {
namespace {

using BoxRun = FieldRun;

// One row of the cooldown table; seconds is the expected result for a base cooldown of 1 s.
struct CooldownCase {
  int level;
  bool fever;
  float seconds;
};

// Without fever the rows fit 1 - 0.025 * level, so level 10 gives 0.75. Fever takes off a further
// 0.625 at levels 0 and 9 (1 - 0.225 - 0.625 = 0.15) but 0.375 at levels 10 and 20 (0.75 - 0.375 =
// 0.375), so the cooldown rises from level 9 to level 10.
TEST(BoxCooldown, FollowsTheSpeedLevelAndTheFeverBonus) {
  for (const CooldownCase c : {CooldownCase{0, false, 1.0f},
                               {10, false, 0.75f},
                               {40, false, 0.0f},
                               {0, true, 0.375f},
                               {9, true, 0.15f},
                               {10, true, 0.375f},
                               {20, true, 0.125f}})
    EXPECT_NEAR(catbox::BoxObject::CooldownSeconds(1.0f, c.level, c.fever), c.seconds, 1e-6f)
        << "level " << c.level << (c.fever ? " in fever" : "");
  // Past level 40 the result may be zero or negative; callers can't count on a clamp at zero.
  EXPECT_LE(catbox::BoxObject::CooldownSeconds(1.0f, 50, false), 0.0f);
}

TEST_F(BoxRun, TheCooldownRunsInGameTimeAndDropsGrabsAskedMeanwhile) {
  Launch(ReturningSave(0, 0, 0, 10));
  catbox::BoxObject& box = *Game().boxs[0];
  auto& audio = dynamic_cast<platform::RecordingAudio&>(*platform::AudioListener::backend());
  // Sounds played during the launch may already be in the list, so the checks count from here.
  const std::size_t before = audio.played.size();
  box.GetCoin();
  EXPECT_EQ(box.grabs, 1);
  EXPECT_TRUE(box.delayCheck);
  ASSERT_EQ(audio.played.size(), before + 1);
  EXPECT_EQ(audio.played.back().clip, "sfx_box");
  box.GetCoin();  // within the cooldown: nothing fires, nothing sounds
  EXPECT_EQ(box.grabs, 1);
  EXPECT_EQ(audio.played.size(), before + 1);
  while (box.delayCheck) Frames(1);
  // Speed level 10: 0.75 s, measured in whole frames.
  box.GetCoin();
  // No frame has run since the grab, so this is its start time. The tolerance of one and a half
  // frames at 60 per second covers the cooldown ending on a frame boundary.
  const double start = platform::Time::timeAsDouble();
  while (box.delayCheck) Frames(1);
  EXPECT_NEAR(platform::Time::timeAsDouble() - start, 0.75, 1.5 / 60.0);
}

TEST_F(BoxRun, AnimationSpeedsFollowTheFocusedStagesSpeedLevel) {
  for (const int level : {0, 10}) {
    Launch(ReturningSave(0, 0, 0, level, 0, 2));
    catbox::BoxObject& box = *Game().boxs[0];
    // Level 0 gives 1.0 and level 10 gives 1.25, while the fever speed is 1.625 at both levels.
    const float plain = 1.0f + 0.025f * static_cast<float>(level);
    box.SetSpeed();
    EXPECT_FLOAT_EQ(box.box->speed, plain);
    for (const catbox::CatCharacter* cat : box.cats) EXPECT_FLOAT_EQ(cat->myAnim->speed, plain);
    EXPECT_FLOAT_EQ(box.fever_Tiger->speed, 1.625f);
    Game().onFever = true;
    box.SetSpeed();
    EXPECT_FLOAT_EQ(box.box->speed, 1.625f);
    for (const catbox::CatCharacter* cat : box.cats) EXPECT_FLOAT_EQ(cat->myAnim->speed, plain);
    // After the fever the speeds stay until the next refresh.
    Game().onFever = false;
    EXPECT_FLOAT_EQ(box.box->speed, 1.625f);
    // Ends this launch before the loop starts another; the framework calls TearDown once more
    // after the body, so it has to tolerate a repeated call.
    TearDown();
  }
}

// The first cat comes with the stage, so cats 0 to extra take part: one cat with no extras, all
// three with two.
TEST_F(BoxRun, OnlyTheCatsTheStageHasGrabAndInFeverOnlyTheFeverAnimal) {
  for (const int extra : {0, 2}) {
    Launch(ReturningSave(0, 0, 0, 0, 0, extra));
    catbox::BoxObject& box = *Game().boxs[0];
    box.GetCoin();
    // The animators are read only after a frame has run on the grab's trigger.
    Frames(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(box.cats[static_cast<std::size_t>(i)]->myAnim->currentState(),
                i <= extra ? "Grab" : "Idle")
          << "cat " << i << " with " << extra << " extra cats";
    TearDown();
  }
  // All three cats are owned here, so their staying idle below is due to the fever and not to a
  // missing cat.
  Launch(ReturningSave(0, 0, 0, 0, 0, 2));
  catbox::BoxObject& box = *Game().boxs[0];
  box.SetFeverBox(1);
  EXPECT_FALSE(box.fevers[0]->gameObject().activeSelf());
  EXPECT_TRUE(box.fevers[1]->gameObject().activeSelf());
  Game().onFever = true;
  auto& audio = dynamic_cast<platform::RecordingAudio&>(*platform::AudioListener::backend());
  box.GetCoin();
  EXPECT_EQ(audio.played.back().clip, "sfx_swing");
  Frames(1);
  EXPECT_EQ(box.fever_Tiger->currentState(), "Grab");
  EXPECT_EQ(box.box->currentState(), "FeverBump");
  for (const catbox::CatCharacter* cat : box.cats) EXPECT_EQ(cat->myAnim->currentState(), "Idle");
  box.SetBoxAnimOpen();
  Seconds(0.5);  // the fever grab's bump ends first
  EXPECT_TRUE(box.fever_Tiger->GetBool("On"));
  EXPECT_EQ(box.box->currentState(), "Opened");
  box.SetBoxAnimClose();
  Seconds(0.1);
  EXPECT_FALSE(box.fever_Tiger->GetBool("On"));
  EXPECT_EQ(box.box->currentState(), "Closed");
}

}  // namespace
}  // namespace catbox_test
