// The 40-second day, the day-over screen and its interstitial in the launched game.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/ad_compliance_handler.h"
#include "launched_game.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/sdk_recorder.h"
#include "services/ads/ads_manager.h"

namespace catbox_test {
namespace {

constexpr const char* kScreen = "Canvas/DayOver";
constexpr const char* kContinue = "Canvas/DayOver/Continue";

class Day : public LaunchedGame {
 protected:
  static catbox::AdComplianceHandler& day() { return *game().adComplianceHandler; }
  static float ContinueScale() { return day()._buttonRt->transform().localScale().x; }
  // Counts only the records that are new since the last take, so a caller watching over several
  // frames adds up the results. A bare TakeNew beforehand drops the records of the launch.
  static int InterstitialShows() {
    int shows = 0;
    for (const sandbox::SdkRecord& r : sandbox::SdkRecorder::TakeNew())
      if (r.name == "ShowInterstitial") ++shows;
    return shows;
  }
};

TEST_F(Day, TheDayEndsWithTheCollectedMoneyAndAnInterstitialThenContinues) {
  Launch(SaveWith(0));
  game().AddMoney(1500);
  sandbox::SdkRecorder::TakeNew();
  // The two waits reach 39.9 s and then 40.1 s, one on each side of the end of the 40-second day.
  Wait(39.9);
  EXPECT_FALSE(Shown(kScreen));
  EXPECT_NE(day()._light->color, (platform::Color{1, 1, 1, 1}));  // dimming to the night colour
  Wait(0.2);
  ASSERT_TRUE(Shown(kScreen));
  EXPECT_EQ(TextAt("Canvas/DayOver/Collected"), "Collected 1.50K");
  EXPECT_EQ(day()._light->color, day()._nightColor);
  EXPECT_EQ(ContinueScale(), 0.0f);
  // 1.5 s after the screen the interstitial is offered.
  int shows = 0;
  // The loop stops on the very frame the advert is shown, so the next check sees the button while
  // the advert is still open. The limit of 300 frames turns a missing advert into a failed
  // assertion instead of an endless loop.
  for (int i = 0; i < 300 && shows == 0; ++i) {
    Frames(1);
    shows += InterstitialShows();
  }
  ASSERT_EQ(shows, 1);
  EXPECT_EQ(ContinueScale(), 0.0f);  // waits for the advert to close
  Wait(15.0);                        // the sandbox's advert closes after its viewing time
  EXPECT_EQ(ContinueScale(), 1.0f);

  EXPECT_EQ(Press(kContinue), platform::ClickResult::Clicked);
  EXPECT_EQ(day().amountCollected, 0);
  EXPECT_EQ(day()._light->color, (platform::Color{1, 1, 1, 1}));
  Wait(0.6);
  EXPECT_FALSE(Shown(kScreen));
  // A new day of 40 s began with the press, and 0.6 s of it have passed.
  EXPECT_NEAR(day().dayTimeLeft(), 39.4, 0.05);
}

TEST_F(Day, AnInterstitialThatNeverClosesStillLetsThePlayerContinue) {
  Launch(SaveWith(0));
  Wait(10.0);  // the interstitial loads
  // Set only after the load, so the advert is ready and gets shown but its closing is never
  // reported.
  sandbox::MediationSandbox::Instance().SetNeverAnswer(true);
  // 10.0 + 31.6 = 41.6 s, just past the 40 s day and the 1.5 s before the offer. Only the timeout
  // can bring the button from here.
  Wait(31.6);
  ASSERT_TRUE(Shown(kScreen));
  EXPECT_EQ(ContinueScale(), 0.0f);
  Wait(day().continueTimeout + 0.6);
  EXPECT_EQ(ContinueScale(), 1.0f);
}

TEST_F(Day, WithoutAnAdvertTheContinueButtonComesAtOnce) {
  Launch(SaveWith(0));
  sandbox::MediationSandbox::Instance().FailNextLoads(1000);
  sandbox::SdkRecorder::TakeNew();
  // The same moment as in the test above, but with no advert ready the button needs just 0.6 s
  // more and no timeout.
  Wait(41.6);
  EXPECT_FALSE(Orvane::AdsManager::IsInterstitialReady());
  EXPECT_EQ(InterstitialShows(), 0);
  Wait(0.6);
  EXPECT_EQ(ContinueScale(), 1.0f);
}

TEST_F(Day, StoppingTheDayCancelsItsEnd) {
  Launch(SaveWith(0));
  Wait(20.0);
  day().StopDay();
  // 50 s in total, well past the moment when a running day would have ended.
  Wait(30.0);
  EXPECT_FALSE(Shown(kScreen));
  EXPECT_EQ(day()._light->color, (platform::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace catbox_test
