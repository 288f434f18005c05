// The fever gauge, the gauge and rewarded fevers and the auto-clicker in the launched game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/field/clicker_main_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/ui_manager.h"
#include "launched_game.h"
#include "platform/animation.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/sdk_recorder.h"
#include "services/ads/ads_manager.h"

namespace catbox_test {
namespace {

constexpr const char* kFeverButton = "Canvas/Top/FeverButton/Body/Button";
constexpr const char* kRewardFever = "Canvas/RVButton/RewardFever";
constexpr const char* kAutoClicker = "Canvas/RVButton/AutoClicker";

class Fever : public LaunchedGame {
 protected:
  static float Gauge() { return game().fever_Gauge->fillAmount; }
  // The armed look of the fever button: the "On" bool of its first child's animator.
  static bool ArmedLook() {
    return platform::GameObject::Find("Canvas/Top/FeverButton/Body")
        ->GetComponent<platform::Animator>()
        ->GetBool("On");
  }
  static void Tap(int times) {
    for (int i = 0; i < times; ++i) game().AddFeverPoint();
  }
  // Lets the creation pass make and load the rewarded advert.
  void LoadAdverts() {
    Wait(8.0);
    ASSERT_TRUE(Orvane::AdsManager::IsRewardedReady());
  }
};

TEST_F(Fever, TheThousandAndFirstTapArmsTheButtonOnce) {
  Launch(SaveWith(0, 0, "2"));
  Tap(1000);
  EXPECT_LT(game().feverPoint, 100.0f);
  EXPECT_FALSE(game().feverButtonOn);
  EXPECT_FALSE(ArmedLook());
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/Top/FeverGlow"));
  Tap(1);
  EXPECT_EQ(game().feverPoint, 100.0f);
  EXPECT_TRUE(game().feverButtonOn);
  EXPECT_TRUE(ArmedLook());
  EXPECT_EQ(Gauge(), 1.0f);
  // The button's face shows the gauge, and it glows while it can be pressed.
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/Top/FeverGlow"));
  EXPECT_EQ(platform::GameObject::Find("Canvas/Top/FeverButton/Body/Button")
                ->GetComponent<platform::Image>()
                ->fillAmount,
            1.0f);
  Tap(50);
  EXPECT_EQ(game().feverPoint, 100.0f);

  EXPECT_EQ(Press(kFeverButton), platform::ClickResult::Clicked);
  EXPECT_TRUE(game().onFever);
  EXPECT_FALSE(game().feverType);
  EXPECT_EQ(game().feverPoint, 0.0f);
  EXPECT_EQ(Gauge(), 1.0f);  // redrawn only when the fever ends
  // The first frame's step ran with the press.
  EXPECT_EQ(TextAt("Canvas/FeverUI/Countdown"), "9.98");
  EXPECT_FALSE(Shown("Canvas/Top/FeverButton"));
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/Top/FeverGlow"));
  EXPECT_TRUE(Shown("Canvas/FeverEffect"));
  EXPECT_FALSE(Shown("Canvas/Bottom/NextStage"));  // hidden for the fever
  Tap(10);                                         // taps in a fever add nothing
  EXPECT_EQ(game().feverPoint, 0.0f);
  game().OnFeverTime(1);  // a second fever is dropped
  EXPECT_FALSE(game().feverType);

  Wait(9.9);
  EXPECT_TRUE(game().onFever);
  Wait(0.2);
  EXPECT_FALSE(game().onFever);
  EXPECT_FALSE(game().nowFeverUsed);
  EXPECT_FALSE(game().feverButtonOn);
  EXPECT_EQ(Gauge(), 0.0f);
  EXPECT_TRUE(Shown("Canvas/Top/FeverButton"));
  EXPECT_FALSE(Shown("Canvas/FeverEffect"));
  EXPECT_TRUE(Shown("Canvas/Bottom/NextStage"));  // back: two extra cats and a further stage
}

TEST_F(Fever, ARewardedFeverRunsThirtySecondsAndLeavesTheGauge) {
  Launch(SaveWith(0));
  LoadAdverts();
  Tap(10);
  const float gauge = game().feverPoint;
  EXPECT_EQ(Press(kRewardFever), platform::ClickResult::Clicked);
  // The sandbox's advert plays, then rewards.
  for (int i = 0; i < 900 && !game().onFever; ++i) Frames(1);
  ASSERT_TRUE(game().onFever);
  EXPECT_TRUE(game().feverType);
  EXPECT_EQ(TextAt("Canvas/FeverUI/Countdown"), "29.98");
  EXPECT_EQ(game().feverPoint, gauge);
  Wait(29.9);
  EXPECT_TRUE(game().onFever);
  Wait(0.2);
  EXPECT_FALSE(game().onFever);
  EXPECT_EQ(game().feverPoint, gauge);
}

TEST_F(Fever, AnAdvertClosedEarlyGrantsNothingAndTheButtonWorksAgain) {
  Launch(SaveWith(0));
  LoadAdverts();
  sandbox::MediationSandbox::Instance().CloseNextBeforeReward();
  EXPECT_EQ(Press(kRewardFever), platform::ClickResult::Clicked);
  Wait(12.0);
  EXPECT_FALSE(game().onFever);
  EXPECT_FALSE(game().nowFeverUsed);
  ASSERT_TRUE(Orvane::AdsManager::IsRewardedReady());
  EXPECT_EQ(Press(kRewardFever), platform::ClickResult::Clicked);
  Wait(6.0);
  EXPECT_TRUE(game().onFever);
}

TEST_F(Fever, TheAutoClickerCountsDownInStepsAndEndsBelowZero) {
  Launch(SaveWith(0));
  // Without idle coins or taps every coin comes from a step: one box at count level 0. Without a
  // day's end either: the day-over screen stops play, and the steps drop nothing then.
  game().StopRoutine(game()._AutoCoinSpawnner);
  game().adComplianceHandler->StopDay();
  LoadAdverts();
  const std::int64_t before = game().clickerMainManager->spawned;
  EXPECT_EQ(Press(kAutoClicker), platform::ClickResult::Clicked);
  Wait(6.0);
  ASSERT_TRUE(game().nowAuto);
  EXPECT_TRUE(Shown("Canvas/AutoClickerText"));
  // A second press while it runs shows no advert.
  sandbox::SdkRecorder::TakeNew();
  Press(kAutoClicker);
  Frames(2);
  for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::TakeNew())
    EXPECT_NE(r.name, "ShowRewardedAd");

  int steps = 0;
  float last = game().autoClickerTime;
  std::string lastText;
  while (game().nowAuto && steps < 1000) {
    Frames(1);
    if (game().autoClickerTime != last) {
      ++steps;
      last = game().autoClickerTime;
      lastText = TextAt("Canvas/AutoClickerText");
    }
  }
  EXPECT_FALSE(game().nowAuto);
  EXPECT_FALSE(Shown("Canvas/AutoClickerText"));
  EXPECT_EQ(lastText, "-0.15");
  EXPECT_GE(steps, 190);  // one step per 0.15 s for about 30 s (the first ran before the loop)
  // 30 counted down by 0.15 in single precision passes below 0 on the 201st step.
  EXPECT_EQ(game().clickerMainManager->spawned - before, 201);
}

TEST_F(Fever, IdleCoinsDropEveryThreeSecondsOutsideFeverOnly) {
  Launch(SaveWith(0, 1, "0,0", 2));
  const auto spawned = [] { return game().clickerMainManager->spawned; };
  // The routine's waits run from the field's start; count from the next drop on.
  const std::int64_t first = spawned();
  for (int i = 0; i < 200 && spawned() == first; ++i) Frames(1);
  const std::int64_t start = spawned();
  EXPECT_EQ(start - first, 2);  // a coin into each of the two boxes
  Wait(2.9);
  EXPECT_EQ(spawned(), start);
  Wait(0.2);
  EXPECT_EQ(spawned(), start + 2);
  // A fever holds the drops back; they resume once it ends.
  game().OnFeverTime(0);
  Wait(9.0);
  EXPECT_EQ(spawned(), start + 2);
  Wait(6.0);
  EXPECT_GT(spawned(), start + 2);
}

}  // namespace
}  // namespace catbox_test
