// The options panel, its switches and the haptic gate in the launched game.
#include <gtest/gtest.h>

#include "game/options/option_manager.h"
#include "launched_game.h"
#include "platform/audio.h"
#include "platform/haptics.h"

namespace catbox_test {
namespace {

// Runs the sound switch, the sliding options panel and the vibration gate in the launched game,
// and checks the HUD, the player record and the recorded platform calls against each other. Each
// test launches a save first, because the helpers dereference the live option manager. A switch is
// pressed as a button while the panel is open and called directly while it is closed. Panel and
// pulse checks rely on Wait to move time on.
constexpr const char* kGear = "Canvas/Options/Panel/Gear";

class Options : public LaunchedGame {
 protected:
  // Reads inst afresh at each call, so it also reaches the manager in place after Relaunch.
  static catbox::OptionManager& options() { return *catbox::OptionManager::inst; }
  std::vector<platform::PlayedHaptic>& pulses() { return frontEnd_.haptics().played; }
  // No frame passes between the calls, so the whole burst falls inside one gate interval.
  static void Request(int times) {
    for (int i = 0; i < times; ++i) options().Vibelate(platform::HapticPattern::MediumImpact);
  }
};

TEST_F(Options, SoundOffMutesEverySoundAndStaysOffAfterARestart) {
  Launch(SaveWith(0));
  EXPECT_TRUE(Shown("Canvas/Options/Panel"));
  EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
  EXPECT_EQ(Press("Canvas/Options/Panel/Sound"), platform::ClickResult::Hidden);  // panel closed
  options().SetSound();
  EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(Shown("Canvas/Options/Panel/Sound/On"));
  EXPECT_TRUE(player().unable_Sound);
  EXPECT_NE(SaveText().find("\"unable_Sound\": true"), std::string::npos);

  Relaunch();
  EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(catbox::OptionManager::inst->icon_Sound->activeSelf());
  options().SetSound();
  EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
}

TEST_F(Options, ThePanelGrowsBeforeTheSwitchesPopAndTwoPressesUndoEachOther) {
  Launch(SaveWith(0));
  const platform::UIRect& background = *options().body_InnerBackground;
  EXPECT_FLOAT_EQ(background.sizeDelta.y, 159.0156f);
  EXPECT_EQ(Press(kGear), platform::ClickResult::Clicked);
  EXPECT_TRUE(options().state);
  // Counted from the press: switches hidden at 0.1 s, full height at 0.2 s, overshoot near 1.2 at
  // 0.4 s, rest at 1 by 0.65 s.
  Wait(0.1);
  EXPECT_FALSE(Shown("Canvas/Options/Panel/Sound"));
  Wait(0.1);
  EXPECT_FLOAT_EQ(background.sizeDelta.y, 500.0f);
  EXPECT_TRUE(Shown("Canvas/Options/Panel/Sound"));
  Wait(0.2);
  EXPECT_NEAR(options().button_Sound->transform().localScale().x, 1.2f, 0.02f);
  Wait(0.25);
  EXPECT_FLOAT_EQ(options().button_Sound->transform().localScale().x, 1.0f);

  EXPECT_EQ(Press("Canvas/Options/Panel/Vibrate"), platform::ClickResult::Clicked);
  EXPECT_TRUE(player().unable_Vibelate);
  EXPECT_FALSE(Shown("Canvas/Options/Panel/Vibrate/On"));

  Press(kGear);
  Press(kGear);
  EXPECT_TRUE(options().state);
  Wait(1.0);
  Press(kGear);
  Wait(0.5);
  EXPECT_FALSE(options().state);
  EXPECT_FALSE(Shown("Canvas/Options/Panel/Sound"));
  EXPECT_FLOAT_EQ(background.sizeDelta.y, 159.0156f);
}

TEST_F(Options, OnePulsePerIntervalAndNoneWithVibrationOff) {
  Launch(SaveWith(0));
  pulses().clear();
  Request(10);
  EXPECT_EQ(pulses().size(), 1u);
  EXPECT_EQ(pulses()[0].pattern, platform::HapticPattern::MediumImpact);
  EXPECT_FALSE(pulses()[0].fallBackToVibrate);
  Wait(0.05);
  Request(3);
  EXPECT_EQ(pulses().size(), 1u);
  Wait(0.07);
  Request(3);
  ASSERT_EQ(pulses().size(), 2u);
  EXPECT_GE(pulses()[1].time - pulses()[0].time, 0.1);

  // Outlasts the interval, so only the switch can explain the missing pulses; isReady staying true
  // shows that refused requests start no new interval.
  Wait(0.2);
  options().SetVibe();
  Request(5);
  EXPECT_EQ(pulses().size(), 2u);
  EXPECT_TRUE(options().isReady);
}

}  // namespace
}  // namespace catbox_test
