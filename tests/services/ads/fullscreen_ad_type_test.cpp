// What the interstitial and rewarded wrappers share: the load back-off and the header-bidding
// first load. Each test runs for both formats.
#include <functional>
#include <ostream>
#include <string>

#include "platform/ad_mediation.h"
#include "services/ads/ads_manager.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdsManager;
using Orvane::AdType;

// Describes one ad format so that the same test body can run for both. The strings must equal the
// names the sandbox records, and slot is a member pointer through which a test writes the format's
// own bidding slot setting.
struct Format {
  const char* name;
  AdType type;
  const char* load;        // the SDK call that loads
  const char* loadFailed;  // the SDK event of a failed load
  const char* extraCall;   // the SDK call that sets a local extra parameter
  const char* state;       // the wrapper's section of AdsManager::DebugState
  std::string Orvane::AdSettings::*slot;
  std::function<bool()> show;
  std::function<bool()> ready;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Format. Without it
// a failing test would print the parameter as raw bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

Format Interstitial() {
  return {"Interstitial",
          AdType::Interstitial,
          "LoadInterstitial",
          "OnInterstitialLoadFailedEvent",
          "SetInterstitialLocalExtraParameter",
          "interstitial",
          &Orvane::AdSettings::AOS_HB_IS_SlotID,
          [] { return AdsManager::ShowInterstitial(); },
          [] { return AdsManager::IsInterstitialReady(); }};
}

Format Rewarded() {
  return {"Rewarded",
          AdType::Rewarded,
          "LoadRewardedAd",
          "OnRewardedAdLoadFailedEvent",
          "SetRewardedAdLocalExtraParameter",
          "rewarded",
          &Orvane::AdSettings::AOS_HB_RV_SlotID,
          [] { return AdsManager::ShowRewarded([] {}); },
          [] { return AdsManager::IsRewardedReady(); }};
}

class FullscreenAdTypeTest : public AdsTest, public ::testing::WithParamInterface<Format> {
 protected:
  // Call this only while the wrapper exists; otherwise its DebugState section is null and holds no
  // number to read.
  int RetryAttempt() const {
    return AdsManager::DebugState()[GetParam().state]["retryAttempt"].get<int>();
  }
};

// The wait grows by 25 s with each failure in a row and stops at 75 s, and a success starts it
// over. The first four waits add up to 225 s, which fits the 300 s limit of RunUntil.
TEST_P(FullscreenAdTypeTest, FailedLoadsBackOffAndASuccessStartsOver) {
  const Format& f = GetParam();
  Ads().interstitialInterval = 0.0f;
  Sdk().FailNextLoads(4);
  // Only the tested type is started, so the planned failures can't be used up by the other
  // format's loads.
  AdsManager::Initialize(f.type);
  RunUntil(f.ready);
  EXPECT_EQ(RetryAttempt(), 0);

  // Another failure after the success waits the first interval again.
  Sdk().FailNextLoads(1);
  ASSERT_TRUE(f.show());
  RunUntil([&] { return Count(f.loadFailed) == 5; });
  EXPECT_EQ(RetryAttempt(), 1);
  RunUntil(f.ready);

  const auto failures = Records(f.loadFailed);
  const auto loads = Records(f.load);
  ASSERT_EQ(failures.size(), 5u);
  // Failures one to four wait 25, 50, 75 and 75 s; the fifth comes after a success and waits 25 s
  // again.
  const double waits[] = {25, 50, 75, 75, 25};
  for (std::size_t i = 0; i < failures.size(); ++i) {
    // The first load after each failure is the retry.
    const sandbox::SdkRecord* retry = nullptr;
    for (const auto& l : loads)
      if (l.time > failures[i].time) {
        retry = &l;
        break;
      }
    ASSERT_NE(retry, nullptr) << "failure " << i;
    EXPECT_GE(retry->time - failures[i].time, waits[i] - 1e-6) << "failure " << i;
    EXPECT_LT(retry->time - failures[i].time, waits[i] + 2 * kFrame) << "failure " << i;
  }
}

// With a bidding app and slot set, the first load is held back until the bid is answered. A won or
// a failed bid both release it, each passing its payload under its own key.
TEST_P(FullscreenAdTypeTest, FirstLoadWaitsForTheBidAndCarriesItsPayload) {
  const Format& f = GetParam();
  for (bool bidWins : {true, false}) {
    AdsManager::ResetProcessState();
    sandbox::ResetMediationSandbox();
    Sdk().SetStarted();
    sandbox::ResetHeaderBiddingSandbox();
    // The counts below are exact, so the records of the previous round have to go.
    sandbox::SdkRecorder::Clear();
    Ads().AOS_HB_AppID = "hb-app";
    Ads().*f.slot = "slot-7";
    if (!bidWins) sandbox::HeaderBiddingSandbox::Instance().FailNextRequests(1);
    // Forces a retry, which shows that the later load reuses neither the bid request nor the extra
    // parameter call.
    Sdk().FailNextLoads(1);

    AdsManager::Initialize(f.type);
    auto sends = Records("Send", "bidding");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].args,
              (nlohmann::json{
                  {"format", "video"}, {"width", 320}, {"height", 480}, {"slotId", "slot-7"}}));
    EXPECT_EQ(Count(f.load), 0u) << "no load before the bid answers";

    RunUntil(f.ready);
    const auto answer = Records(bidWins ? "OnBidSuccess" : "OnBidFailure", "bidding");
    ASSERT_EQ(answer.size(), 1u);
    const auto extras = Records(f.extraCall);
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0].args["adUnitId"],
              f.type == AdType::Interstitial ? "inter-unit" : "rewarded-unit");
    EXPECT_EQ(extras[0].args["key"], bidWins ? platform::AdMediation::kHeaderBiddingResponseKey
                                             : platform::AdMediation::kHeaderBiddingErrorKey);
    EXPECT_EQ(extras[0].args["value"], answer[0].args["payload"]);
    // The load may go out at the very moment of the answer, so equal times are allowed.
    EXPECT_GE(Records(f.load).at(0).time, answer[0].time);
    // The retry after the failed load asks for no new bid.
    EXPECT_EQ(Count(f.load), 2u);
    EXPECT_EQ(Count("Send", "bidding"), 1u);
  }
}

// The last argument names each run after its format instead of an index, such as a suffix of
// "/Rewarded". GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Formats, FullscreenAdTypeTest,
                         ::testing::Values(Interstitial(), Rewarded()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace adstest
