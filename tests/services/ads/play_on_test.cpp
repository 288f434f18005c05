/*
 * Follows the audio ad from its start to its impression: privacy values, the rhythm that ties
 * shows to closed interstitials, manual shows, revenue, logo placement and pause signals. Most
 * tests change the settings, run a pass with the type value 0 so that no mediation wrappers exist,
 * and read the calls recorded under "audioads". The SDK starts some time after the pass, so tests
 * that need an ad first wait for IsPlayOnReady. Interstitial closes are raised by hand on the
 * mediation SDK's event, which is enough to drive the rhythm.
 */
#include "services/ads/play_on.h"

#include <string>

#include "platform/application.h"
#include "platform/backend/engine_backend.h"
#include "platform/ui.h"
#include "services/ads/ads_manager.h"
#include "services/ads/play_on_anchor.h"
#include "services/core/privacy.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdsManager;
using Orvane::AdType;

// No banner, interstitial or rewarded type: a pass creates only the audio and in-game ads.
constexpr AdType kAudioOnly = static_cast<AdType>(0);

class PlayOnTest : public AdsTest {
 protected:
  static sandbox::AudioAdsSandbox& Audio() { return sandbox::AudioAdsSandbox::Instance(); }
  /// Starts only the audio ad (no ad-mediation wrappers) and waits for its SDK and first fill.
  static void StartAudioAd() {
    AdsManager::Initialize(kAudioOnly);
    RunUntil([] { return AdsManager::IsPlayOnReady(); });
    RunFor(1.1);
  }
  /// Reports one closed interstitial, as the mediation SDK does.
  static void CloseInterstitial() { Sdk().OnInterstitialHiddenEvent.Raise("inter-unit", {}); }
  // Counts the shows that reached the audio SDK; a show refused before that point does not appear
  // here.
  static std::size_t Shows() { return Count("ShowAd", "audioads"); }
};

TEST_F(PlayOnTest, StartsWithThePrivacyValuesOnceTheSdkHasStarted) {
  struct Case {
    int gdprApplies;
    bool consent;
    // Without GDPR no consent call is made at all, but the do-not-sell value is sent in every
    // case.
    bool gdprSent;
  } cases[] = {{1, true, true}, {1, false, true}, {0, true, false}};
  for (const Case& c : cases) {
    // Packs both inputs into one number for failure messages: the cases read 11, 10 and 1.
    SCOPED_TRACE(c.gdprApplies * 10 + c.consent);
    AdsManager::ResetProcessState();
    Audio().Reset();
    sandbox::SdkRecorder::Clear();
    sandbox::AndroidBridgeSandbox::Instance().sharedPreferences().PutInt("IABTCF_gdprApplies",
                                                                         c.gdprApplies);
    sandbox::AndroidBridgeSandbox::Instance().sharedPreferences().PutString("IABTCF_TCString",
                                                                            "TC-STRING");
    Orvane::Privacy::HAS_ATT_CONSENT = c.consent;
    // Consent and privacy string change together: true goes with 1YNN and a do-not-sell value of
    // false, false with 1YYN and true.
    Orvane::Privacy::CCPA_STRING = c.consent ? "1YNN" : "1YYN";
    AdsManager::Initialize(kAudioOnly);
    ASSERT_EQ(Count("Initialize", "audioads"), 1u);
    EXPECT_EQ(Records("Initialize", "audioads")[0].args["keyLength"], 27);
    EXPECT_EQ(Count("SetDoNotSell", "audioads"), 0u) << "nothing before the SDK has started";
    EXPECT_FALSE(AdsManager::IsPlayOnReady());
    EXPECT_FALSE(Logged("[ZELKIT][INFO] PlayOn is not initialized").empty());

    // The privacy calls can be checked only from here on, because they are held back until the SDK
    // has started.
    RunUntil([] { return AdsManager::IsPlayOnReady(); });
    EXPECT_EQ(Count("SetGdprConsent", "audioads"), c.gdprSent ? 1u : 0u);
    if (c.gdprSent) {
      EXPECT_EQ(Audio().gdprConsent(), c.consent);
      EXPECT_EQ(Records("SetGdprConsent", "audioads")[0].args["consentString"], "TC-STRING");
    }
    ASSERT_EQ(Count("SetDoNotSell", "audioads"), 1u);
    EXPECT_EQ(Audio().doNotSell(), !c.consent);
    EXPECT_EQ(Records("SetDoNotSell", "audioads")[0].args["privacyString"],
              c.consent ? "1YNN" : "1YYN");
    EXPECT_EQ(Audio().childDirected(), false);
    ASSERT_NE(Audio().MainThreadDispatcher(), nullptr);
    // The tracker sits on the SDK's own dispatcher object; it is what carries pause and resume to
    // the SDK.
    EXPECT_NE(
        Audio().MainThreadDispatcher()->GetComponent<Orvane::PlayOn::ApplicationLifecycleTracker>(),
        nullptr);
  }
  Orvane::Privacy::ResetProcessState();
}

TEST_F(PlayOnTest, TheRhythmFollowsEveryNthCloseAndAMissTriesAgainAtTheNext) {
  Ads().playOnInterstitialCount = 3;
  StartAudioAd();
  // Closes 1, 4, 7 show; the ad taken at close 1 is not back at close 4 only when the fill is off.
  CloseInterstitial();  // 1
  EXPECT_EQ(Shows(), 1u);
  RunFor(1.5);
  // Affects new loads only. The ad that is already loaded stays ready for close 4, but nothing
  // replaces it afterwards.
  Audio().SetFillRate(0.0);
  CloseInterstitial();  // 2
  CloseInterstitial();  // 3
  EXPECT_EQ(Shows(), 1u);
  RunFor(1.5);  // the unit filled again after the impression, before the fill rate dropped
  ASSERT_TRUE(AdsManager::IsPlayOnReady());
  CloseInterstitial();  // 4: shown
  EXPECT_EQ(Shows(), 2u);
  RunFor(2.0);          // no fill any more
  CloseInterstitial();  // 5
  CloseInterstitial();  // 6
  CloseInterstitial();  // 7: no ad, so 8 tries again
  EXPECT_EQ(Shows(), 2u);
  // Three closes leave a single line, so closes 5 and 6 did not even look for an ad; only close 7,
  // whose turn it was, did.
  EXPECT_EQ(Logged("[ZELKIT][INFO] PlayOn Ad Unit is not available yet").size(), 1u);
  Audio().SetFillRate(1.0);
  RunFor(1.5);
  CloseInterstitial();  // 8
  // The miss at 7 did not use up the turn. The count of three starts again at this show, so the
  // next is due at close 11, and 9 and 10 show nothing.
  EXPECT_EQ(Shows(), 3u);
  CloseInterstitial();  // 9
  CloseInterstitial();  // 10
  EXPECT_EQ(Shows(), 3u);
}

TEST_F(PlayOnTest, ManualShowOnlyWithoutARhythm) {
  struct Case {
    bool after;
    int count;
    bool manual;
  } cases[] = {{true, 2, false}, {false, 2, true}, {true, 0, true}, {true, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.after) + "/" + std::to_string(c.count));
    AdsManager::ResetProcessState();
    Audio().Reset();
    sandbox::SdkRecorder::Clear();
    // Cleared for each case, because the warnings are counted below and one from an earlier case
    // would add to them.
    log_.entries.clear();
    Ads().showPlayOnAfterInterstitial = c.after;
    Ads().playOnInterstitialCount = c.count;
    StartAudioAd();
    EXPECT_EQ(AdsManager::ShowPlayOn(), c.manual);
    EXPECT_EQ(Shows(), c.manual ? 1u : 0u);
    // The searched text holds the count 2, and only the first case, which has a rhythm with that
    // count, may produce it.
    const std::size_t warnings =
        Logged(
            "[ZELKIT][WARN] PlayOn is set to show after 2. Do you really want to manually "
            "show PlayOn?")
            .size();
    EXPECT_EQ(warnings, c.manual ? 0u : 1u);
    CloseInterstitial();
    // A rhythm shows at the first close; without one the close shows nothing more.
    EXPECT_EQ(Shows(), 1u);
  }
}

TEST_F(PlayOnTest, ImpressionRevenueIsReportedPerImpressionInDollars) {
  // Without this the rhythm would refuse the manual show below.
  Ads().showPlayOnAfterInterstitial = false;
  StartAudioAd();
  ASSERT_TRUE(AdsManager::ShowPlayOn());
  RunFor(0.5);
  const auto& reports = sandbox::AttributionSandbox::Instance().revenue();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, Orvane::PlayOn::AD_PLATFORM);
  EXPECT_EQ(reports[0].currency, "USD");
  // Revenue arrives per thousand impressions and is reported for one: 2.5 / 1000 = 0.0025.
  EXPECT_DOUBLE_EQ(reports[0].revenue, 0.0025);  // the sandbox reports 2.5 per thousand
  EXPECT_EQ(reports[0].adRevenuePlacement, "sandbox-logo");
  EXPECT_EQ(reports[0].adRevenueUnit, "AudioLogoAd");
}

TEST_F(PlayOnTest, AFailedStartLeavesOneErrorLineAndTheAdNeverReady) {
  Audio().SetInitializes(false);
  AdsManager::Initialize(kAudioOnly);
  RunFor(2.0);
  EXPECT_EQ(Logged("[ZELKIT][ERROR] PlayOn initialization failed with error code 3 and message "
                   "no network")
                .size(),
            1u);
  EXPECT_FALSE(AdsManager::ShowPlayOn());
  // Hiding an ad that never became ready must not reach the SDK.
  AdsManager::HidePlayOn();
  EXPECT_EQ(Count("CloseAd", "audioads"), 0u);
  EXPECT_EQ(Count("ShowAd", "audioads"), 0u);
}

TEST_F(PlayOnTest, LegacyPlacementSetsTheLogoAndRefusesRectLinks) {
  Ads().playOnPosition.useScreenPositioning = true;
  Ads().playOnPosition.playOnLogoAnchor = 7;
  Ads().playOnPosition.playOnLogoOffset = {12, 150};
  Ads().playOnPosition.playOnLogoSize = 80;
  AdsManager::Initialize(kAudioOnly);
  // No frames have run since the pass, so the logo is placed without waiting for the SDK to start.
  ASSERT_EQ(Count("SetLogo", "audioads"), 1u);
  const nlohmann::json logo = Records("SetLogo", "audioads")[0].args;
  EXPECT_EQ(logo["position"], 7);
  EXPECT_EQ(logo["xOffset"], 12);
  EXPECT_EQ(logo["yOffset"], 150);
  EXPECT_EQ(logo["size"], 80);
  // True does not mean linked: the call is only logged and dropped, and the SDK gets no link
  // request.
  EXPECT_TRUE(AdsManager::LinkLogoToRect(4, nullptr, nullptr));
  EXPECT_EQ(Logged("Using legacy PlayOn positioning! Do not use PlayOnAnchor").size(), 1u);
  EXPECT_EQ(Count("LinkLogoToRectTransform", "audioads"), 0u);
}

TEST_F(PlayOnTest, AnAnchorMadeBeforeTheAdLinksWhenTheSdkHasStartedThenStops) {
  platform::GameObject& canvas = platform::GameObject::Create("Canvas");
  canvas.AddComponent<platform::Canvas>();
  canvas.AddComponent<platform::UIRect>();
  platform::GameObject& spot = platform::GameObject::Create("Spot", &canvas.transform());
  // The spot is a child of the canvas, which gives the link its path "Canvas/Spot" and lets the
  // anchor find a canvas above it.
  spot.AddComponent<platform::UIRect>();
  auto& anchor = spot.AddComponent<Orvane::PlayOnAnchor>();
  // Set before the first frames run, so that the link made later carries this position.
  anchor._anchor = 6;
  RunFor(0.1);  // Start: no wrapper yet, so it waits for the SDK
  EXPECT_FALSE(anchor.finished());

  AdsManager::Initialize(kAudioOnly);
  RunUntil([] { return AdsManager::IsPlayOnReady(); });
  EXPECT_TRUE(anchor.finished());
  // The anchor disables itself once it has linked, so the link is made only once.
  EXPECT_FALSE(anchor.enabled());
  ASSERT_EQ(Count("LinkLogoToRectTransform", "audioads"), 1u);
  const nlohmann::json link = Records("LinkLogoToRectTransform", "audioads")[0].args;
  EXPECT_EQ(link["position"], 6);
  EXPECT_EQ(link["rect"], "Canvas/Spot");
  EXPECT_EQ(link["canvas"], "Canvas");
  EXPECT_EQ(link["sizing"], 0);

  // A later anchor outside any canvas says so, links at once (the wrapper exists) and stops.
  platform::GameObject& loose = platform::GameObject::Create("Loose");
  loose.AddComponent<platform::UIRect>();
  auto& second = loose.AddComponent<Orvane::PlayOnAnchor>();
  // Checked before any frame runs, so the missing canvas is reported while the component is being
  // added.
  EXPECT_EQ(Logged("[ZELKIT][ERROR] PlayOnAnchor must be a descendant of Canvas!").size(), 1u);
  RunFor(0.1);
  EXPECT_TRUE(second.finished());
  // The error does not block the link: a request still goes out, the second one in this test.
  EXPECT_EQ(Count("LinkLogoToRectTransform", "audioads"), 2u);
}

TEST_F(PlayOnTest, PauseAndResumeReachTheSdkThroughTheTracker) {
  StartAudioAd();
  // Raised as engine notifications instead of calls on the wrapper, so the whole way through the
  // tracker is covered.
  platform::EngineBackend::NotifyPause(true);
  platform::EngineBackend::NotifyPause(false);
  EXPECT_EQ(Logged("[ZELKIT][INFO] PlayOn OnApplicationPause(True)").size(), 1u);
  EXPECT_EQ(Logged("[ZELKIT][INFO] PlayOn OnApplicationPause(False)").size(), 1u);
  ASSERT_EQ(Count("OnApplicationPause", "audioads"), 2u);
  EXPECT_EQ(Records("OnApplicationPause", "audioads")[0].args["paused"], true);
}

}  // namespace
}  // namespace adstest
