/*
 * Follows a banner through the facade, from creation and first show to re-creation after a failed
 * load and disposal, with and without a bid before it. The counts of CreateBanner and ShowBanner
 * records show what the wrapper asked of the SDK, and the sandbox's own visibility shows the
 * result. Times matter: a load takes 1 second and a bid 0.5 seconds, so the RunFor values are
 * chosen to land just before or after these moments.
 */
#include "services/ads/banner.h"

#include <string>

#include "services/ads/ads_manager.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdsManager;
using Orvane::AdType;
using Orvane::Banner;

class BannerTest : public AdsTest {
 protected:
  // Asks the SDK and not the facade, so a test can catch the wrapper's own flag disagreeing with
  // what is on screen.
  static bool Visible() { return Sdk().IsBannerVisible("banner-unit"); }
};

TEST_F(BannerTest, CreatedAtThePositionAndShownOnLoad) {
  // The position is handed over in the create call, so it must be set before Initialize.
  Ads().bannerPosition = platform::BannerPosition::TopRight;
  AdsManager::Initialize(AdType::Banner);
  ASSERT_EQ(Count("CreateBanner"), 1u);
  EXPECT_EQ(Records("CreateBanner")[0].args["position"], 2);
  EXPECT_EQ(Count("ShowBanner"), 1u);
  EXPECT_TRUE(AdsManager::IsBannerDisplayed());
  EXPECT_TRUE(AdsManager::IsBannerReady());
  // Runs past the 1 second load, after which the first impression has reported its revenue.
  RunFor(1.5);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Count("OnBannerAdRevenuePaidEvent"), 1u);

  AdsManager::HideBanner();
  EXPECT_FALSE(AdsManager::IsBannerDisplayed());
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(Ads().showBannerOnLoad) << "hiding an existing banner keeps the setting";
}

TEST_F(BannerTest, ShowOrHideBeforeTheBannerExistsDecidesItsFirstShow) {
  Ads().adInitializationDelay = 2.0f;
  // Puts the banner third, so with 2 second waits it is created at about 4 seconds. That leaves
  // room to hide or show it after Initialize but before it exists.
  Ads().adInitializationOrder = Orvane::AdInitializationOrder::Inter_Reward_Banner;
  AdsManager::Initialize();
  AdsManager::HideBanner();
  EXPECT_FALSE(Ads().showBannerOnLoad);
  RunUntil([] { return Count("CreateBanner") == 1; });
  EXPECT_EQ(Count("ShowBanner"), 0u);
  EXPECT_FALSE(AdsManager::IsBannerDisplayed());

  // The settings survive this reset: the delay and order still apply, and showBannerOnLoad is
  // still false until ShowBanner below sets it.
  AdsManager::ResetProcessState();
  sandbox::SdkRecorder::Clear();
  AdsManager::Initialize();
  AdsManager::ShowBanner();
  RunUntil([] { return Count("CreateBanner") == 1; });
  EXPECT_EQ(Count("ShowBanner"), 1u);
}

TEST_F(BannerTest, AFailedLoadCreatesTheBannerAgainAndShowsItEvenAfterAHide) {
  Sdk().FailNextLoads(2, static_cast<int>(platform::ErrorCode::NetworkTimeout));
  AdsManager::Initialize(AdType::Banner);
  AdsManager::HideBanner();
  // Just past the end of the first load at 1 second.
  RunFor(1.1);
  // The re-create comes in the same frame as the failure, with no wait and no limit.
  ASSERT_EQ(Count("OnBannerAdLoadFailedEvent"), 1u);
  EXPECT_EQ(Count("CreateBanner"), 2u);
  EXPECT_EQ(Records("CreateBanner")[1].time, Records("OnBannerAdLoadFailedEvent")[0].time);
  EXPECT_TRUE(AdsManager::IsBannerDisplayed()) << "the re-create shows it again";
  // Now at about 2.1 seconds: the second load failed at 2 and led to the third create.
  RunFor(1.0);
  EXPECT_EQ(Count("CreateBanner"), 3u);
  // At about 3.1 seconds the third load has succeeded, so no further create follows.
  RunFor(1.0);
  EXPECT_EQ(Count("CreateBanner"), 3u);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(
      Logged("Banner ad failed to load with error code: NetworkTimeout, and message: ").size(), 2u);
}

// Codes known to the SDK's list are written by name, such as 204 as NoFill. Others keep their
// number with its sign. The message is built without a banner, so no Initialize is needed.
TEST_F(BannerTest, ErrorCodesAreWrittenByNameOrAsTheirNumber) {
  struct Case {
    int code;
    const char* expected;
  } cases[] = {{204, "Banner ad failed to load with error code: NoFill, and message: m"},
               {-1000, "Banner ad failed to load with error code: NetworkError, and message: m"},
               {2, "Banner ad failed to load with error code: 2, and message: m"},
               {-7, "Banner ad failed to load with error code: -7, and message: m"}};
  for (const Case& c : cases) EXPECT_EQ(Banner::LoadFailedMessage({c.code, "m"}), c.expected);
}

TEST_F(BannerTest, WithHeaderBiddingNothingIsCreatedUntilTheBidAnswers) {
  struct Case {
    bool fills;
    const char* key;
  } cases[] = {{true, platform::AdMediation::kHeaderBiddingResponseKey},
               {false, platform::AdMediation::kHeaderBiddingErrorKey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    AdsManager::ResetProcessState();
    Sdk().Reset();
    sandbox::SdkRecorder::Clear();
    Ads().AOS_HB_AppID = "hb-app";
    Ads().AOS_HB_BN_SlotID = "hb-banner";
    // A rate of 1 makes the bid fill and 0 makes it fail. Either answer must lead to the banner,
    // as waiting for a win would leave players without one.
    sandbox::HeaderBiddingSandbox::Instance().SetFillRate(c.fills ? 1.0 : 0.0);
    AdsManager::Initialize(AdType::Banner);
    ASSERT_EQ(Count("Send", "bidding"), 1u);
    // Copied, because Records returns a temporary vector that is gone after this statement.
    const nlohmann::json bid = Records("Send", "bidding")[0].args;
    EXPECT_EQ(bid["format"], "banner");
    EXPECT_EQ(bid["width"], 320);
    EXPECT_EQ(bid["height"], 50);
    EXPECT_EQ(Count("CreateBanner"), 0u);
    // The bid answers at 0.5 seconds, so 0.4 is still before it and the further 0.2 goes past it.
    RunFor(0.4);
    EXPECT_EQ(Count("CreateBanner"), 0u);
    RunFor(0.2);
    ASSERT_EQ(Count("CreateBanner"), 1u);
    // The SDK must hold the bid's answer for this unit, under the response key for a fill and the
    // error key otherwise.
    EXPECT_FALSE(
        Sdk()
            .LocalExtraParameter(sandbox::MediationSandbox::Format::Banner, "banner-unit", c.key)
            .empty());
  }
}

TEST_F(BannerTest, DisabledBannerIsHiddenDestroyedAndNeverCreatedAgain) {
  AdsManager::Initialize(AdType::Banner);
  Sdk().FailNextLoads(1);
  AdsManager::DisableBanner();
  EXPECT_EQ(Logged("[ZELKIT][INFO] Disposing Banner Ad").size(), 1u);
  // Disposal hides the banner as well as destroying it.
  EXPECT_EQ(Logged("[ZELKIT][INFO] Hide Banner").size(), 1u);
  EXPECT_EQ(Count("DestroyBanner"), 1u);
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Banner));
  // A failure arriving after the disposal reaches no wrapper and creates nothing.
  Sdk().OnBannerAdLoadFailedEvent.Raise("banner-unit", {204, "late"});
  // Longer than the 1 second load, so a load still pending at the disposal also had time to end.
  RunFor(2.0);
  EXPECT_EQ(Count("CreateBanner"), 1u);
  EXPECT_TRUE(Logged("failed to load").empty());
}

TEST_F(BannerTest, ABidAnsweringAfterTheDisposalReachesNothing) {
  Ads().AOS_HB_AppID = "hb-app";
  Ads().AOS_HB_BN_SlotID = "hb-banner";
  // The bid is now under way and no banner exists yet, so the disable below meets a wrapper that
  // is still waiting.
  AdsManager::Initialize(AdType::Banner);
  AdsManager::DisableBanner();
  RunFor(2.0);  // past the next frame, when the disabled wrapper is freed
  EXPECT_EQ(Count("CreateBanner"), 0u);
  EXPECT_EQ(Count("SetBannerLocalExtraParameter"), 0u);
}

}  // namespace
}  // namespace adstest
