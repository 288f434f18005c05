/*
 * A screen wipe is run in an engine scene and its timing is checked: a square shape shrinks to
 * nothing, stays closed for a pause, then grows back to full size. The fixture builds a shape of
 * 50000 by 50000 and hands it to the SceneChanger. The tests call Changer(), run frames up to
 * chosen times and compare sizeDelta at each stop.
 */
#include "game/runtime/scene_changer.h"

#include <gtest/gtest.h>

#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using catbox::SceneChanger;
using platform::GameObject;

class SceneChangerTest : public testing_support::BootedEngine {
 protected:
  void SetUp() override {
    BootedEngine::SetUp();
    GameObject& shape = GameObject::Create("Wipe");
    background_ = &shape.AddComponent<platform::UIRect>();
    background_->sizeDelta = platform::Vec2(50000.0f);
    changer_ = &GameObject::Create("SceneChanger").AddComponent<SceneChanger>();
    changer_->background = background_;
  }

  // Runs frames up to `seconds` after the start of the test's wipe.
  void RunTo(double seconds) {
    // Times count from the start of the test, not from the last call, because elapsed_ carries
    // over. The half-frame margin keeps rounding in the sum from adding an extra frame.
    while (elapsed_ + kFrame / 2 < seconds) {
      RunFrames(1);
      elapsed_ += kFrame;
    }
  }

  platform::UIRect* background_ = nullptr;
  SceneChanger* changer_ = nullptr;
  double elapsed_ = 0.0;
};

TEST_F(SceneChangerTest, ClosesLinearlyHoldsThenOpensPastTheScreen) {
  changer_->Changer();
  RunTo(0.165);
  // Half size at 0.165 s means closed at about 0.33 s; adding the 0.7 s pause, opening starts near
  // 1.03 s, so the check at 1.2 s falls in mid-opening.
  EXPECT_NEAR(background_->sizeDelta.x, 25000.0f, 1300.0f);
  EXPECT_EQ(background_->sizeDelta.x, background_->sizeDelta.y);
  RunTo(0.35);
  EXPECT_EQ(background_->sizeDelta, platform::Vec2(0.0f));
  RunTo(1.0);  // the pause before opening again lasts 0.7 s
  EXPECT_EQ(background_->sizeDelta, platform::Vec2(0.0f));
  RunTo(1.2);
  EXPECT_GT(background_->sizeDelta.x, 10000.0f);
  EXPECT_LT(background_->sizeDelta.x, 40000.0f);
  RunTo(1.45);
  EXPECT_EQ(background_->sizeDelta, platform::Vec2(50000.0f));
}

TEST_F(SceneChangerTest, ASecondWipeDuringTheFirstAnimatesTheSameShape) {
  changer_->Changer();
  RunTo(0.1);
  changer_->Changer();
  RunTo(0.5);
  // The second wipe started at 0.1 s, so it has closed by about 0.43 s.
  EXPECT_EQ(background_->sizeDelta, platform::Vec2(0.0f));
  RunTo(2.0);
  EXPECT_EQ(background_->sizeDelta, platform::Vec2(50000.0f));
}

TEST_F(SceneChangerTest, AWipeWithoutAShapeIsAConfigError) {
  changer_->background = nullptr;
  EXPECT_THROW(changer_->Changer(), platform::ConfigError);
}

}  // namespace
