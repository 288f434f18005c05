// The plain options panel: a press shows or hides it, each switch flips, applies and saves its
// flag (sound off mutes at once), the switches and their marks follow the flags at start, and
// haptic pulses keep at most one per interval.
#include <gtest/gtest.h>

#include "game/options/option_manager_type_quib.h"
#include "game/state/state_fixture.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace catbox_test {
namespace {

using catbox::OptionManager_Type_Quib;
using platform::GameObject;

// Every test runs with a recorder in place of the haptics backend, so pulses can be counted from
// what reached it.
class PlainOptionsPanel : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    platform::Haptics::SetBackend(&haptics_);
  }
  void TearDown() override {
    // The recorder is a member of this fixture, so the backend pointer is cleared before the
    // fixture, and the recorder with it, is destroyed.
    platform::Haptics::SetBackend(nullptr);
    StateTest::TearDown();
  }

  // The flags are written to the player data before the panel exists, because the panel takes them
  // over when it starts. Callers run one frame after this before they look at the switches or the
  // volume. A flag set to true means that the feature is off.
  OptionManager_Type_Quib& Build(bool vibrationOff, bool soundOff) {
    catbox::DataManager& data = MakeDataManager();
    data.player.unable_Vibelate = vibrationOff;
    data.player.unable_Sound = soundOff;
    platform::SceneBuildScope scope;
    auto& panel = GameObject::Create("Options").AddComponent<OptionManager_Type_Quib>();
    panel.ui_Body = &GameObject::Create("Body");
    // The body starts hidden, so the first UseOption shows it. The switches below it can still be
    // checked, as activeSelf reports an object's own state and not its parent's.
    panel.ui_Body->SetActive(false);
    panel.button_Vibelate = &GameObject::Create("Vibrate", &panel.ui_Body->transform());
    panel.button_Sound = &GameObject::Create("Sound", &panel.ui_Body->transform());
    panel.icon_Vibelate = &GameObject::Create("On", &panel.button_Vibelate->transform());
    panel.icon_Sound = &GameObject::Create("On", &panel.button_Sound->transform());
    return panel;
  }

  platform::RecordingHaptics haptics_;
};

TEST_F(PlainOptionsPanel, StartShowsEachSwitchAndMarkForItsFlagAndSetsTheVolume) {
  struct Case {
    bool vibrationOff, soundOff;
  };
  // With {true, false}, for example, the vibration switch and its mark are hidden, the sound pair
  // stays shown and the volume is 1.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << c.vibrationOff << c.soundOff);
    OptionManager_Type_Quib& panel = Build(c.vibrationOff, c.soundOff);
    RunFrames(1);
    EXPECT_EQ(panel.button_Vibelate->activeSelf(), !c.vibrationOff);
    EXPECT_EQ(panel.icon_Vibelate->activeSelf(), !c.vibrationOff);
    EXPECT_EQ(panel.button_Sound->activeSelf(), !c.soundOff);
    EXPECT_EQ(panel.icon_Sound->activeSelf(), !c.soundOff);
    EXPECT_EQ(platform::AudioListener::volume(), c.soundOff ? 0.0f : 1.0f);
    Relaunch();
  }
}

TEST_F(PlainOptionsPanel, APressTogglesThePanelAndTheFirstInstanceStays) {
  OptionManager_Type_Quib& panel = Build(false, false);
  RunFrames(1);
  EXPECT_EQ(OptionManager_Type_Quib::inst, &panel);
  {
    // The second panel has none of its objects wired. It is there only to try to take over `inst`,
    // and no frame is run after it is created.
    platform::SceneBuildScope scope;
    GameObject::Create("Later").AddComponent<OptionManager_Type_Quib>();
  }
  EXPECT_EQ(OptionManager_Type_Quib::inst, &panel);
  panel.UseOption();
  EXPECT_TRUE(panel.state);
  EXPECT_TRUE(panel.ui_Body->activeSelf());
  panel.UseOption();
  EXPECT_FALSE(panel.state);
  EXPECT_FALSE(panel.ui_Body->activeSelf());
}

TEST_F(PlainOptionsPanel, SwitchesFlipApplyAndSaveTheirFlags) {
  OptionManager_Type_Quib& panel = Build(false, false);
  RunFrames(1);
  // No frame runs between a press and its checks, so the volume, the switch and the saved flag
  // must all change within the call.
  panel.SetSound();
  EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(panel.button_Sound->activeSelf());
  EXPECT_TRUE(Saved().unable_Sound);
  panel.SetVibe();
  EXPECT_FALSE(panel.icon_Vibelate->activeSelf());
  EXPECT_TRUE(Saved().unable_Vibelate);
  // A second press has to undo the first, which shows that the flag is flipped and not just set.
  panel.SetSound();
  EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(Saved().unable_Sound);
}

TEST_F(PlainOptionsPanel, PulsesKeepTheirIntervalAndVibrationOffPlaysNone) {
  OptionManager_Type_Quib& panel = Build(false, false);
  RunFrames(1);
  // All ten calls fall in the same frame, so the first one plays and closes the gate for the other
  // nine.
  for (int i = 0; i < 10; ++i) panel.Vibelate(platform::HapticPattern::MediumImpact);
  EXPECT_EQ(haptics_.played.size(), 1u);
  RunFrames(3);  // 0.05 s: the gate is still closed
  panel.Vibelate(platform::HapticPattern::MediumImpact);
  EXPECT_EQ(haptics_.played.size(), 1u);
  // Together with the three frames above this makes seven, about 0.117 s at 60 frames a second,
  // which is past the interval counted from the first pulse.
  RunFrames(4);  // past 0.1 s
  panel.Vibelate(platform::HapticPattern::MediumImpact);
  EXPECT_EQ(haptics_.played.size(), 2u);
  // Seven more frames let the gate open again, so the count staying at 2 below is due to the
  // vibration flag and not to the interval.
  RunFrames(7);
  panel.SetVibe();
  panel.Vibelate(platform::HapticPattern::MediumImpact);
  EXPECT_EQ(haptics_.played.size(), 2u);
  // A pulse dropped because vibration is off must not close the gate either.
  EXPECT_TRUE(panel.isReady);
}

}  // namespace
}  // namespace catbox_test
