// The sandbox SDKs the ads layer runs against: their start, their fill and what they record.
#include "platform/sandbox/mediation_sandbox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sandbox/header_bidding_sandbox.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using sandbox::MediationSandbox;

class MediationSandboxTest : public AdsTest {};

TEST_F(MediationSandboxTest, StartsAfterItsLatencyOnlyWithAKey) {
  struct Case {
    const char* name;
    const char* key;
    bool initializes;
    bool started;
  };
  // There are two separate ways not to start: an empty key, which the SDK reports as a failure,
  // and a profile that keeps it silent even with a key.
  const Case cases[] = {{"key", "secret-key-0123456789", true, true},
                        {"no key", "", true, false},
                        {"profile says never", "secret-key-0123456789", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox::SandboxProfile::Set(
        {{"mediation", {{"initializes", c.initializes}, {"initLatency", 0.5}}}});
    sandbox::ResetMediationSandbox();
    // Cleared for each case, so index 0 below is the start event of this case.
    sandbox::SdkRecorder::Clear();
    int raised = 0;
    Sdk().OnSdkInitializedEvent.Add(platform::Delegate<platform::SdkConfiguration>::From(
        [&](platform::SdkConfiguration) { ++raised; }));
    Sdk().SetSdkKey(c.key);
    Sdk().InitializeSdk();
    const double asked = Now();
    RunFor(1.0);
    EXPECT_EQ(raised, c.started ? 1 : 0);
    EXPECT_EQ(Sdk().IsInitialized(), c.started);
    if (c.started) {
      // The event comes on a frame at or after the latency, so only a lower bound is checked; 1e-9
      // absorbs floating-point rounding.
      EXPECT_GE(Records("OnSdkInitializedEvent").at(0).time - asked, 0.5 - 1e-9);
    }
    EXPECT_EQ(Count("SdkInitializationFailed"), std::string(c.key).empty() ? 1u : 0u);
    // No record may contain the key. Searching the whole JSON text for its beginning also catches
    // a key that was cut short.
    for (const auto& r : sandbox::SdkRecorder::All())
      EXPECT_EQ(sandbox::SdkRecorder::ToJson(r).dump().find("secret-key"), std::string::npos);
  }
}

TEST_F(MediationSandboxTest, FillFollowsTheSeedAndTheFillRate) {
  // Returns the outcome of 16 loads as true for a fill and false for none. The sandbox is reset on
  // each call, so the draws start again from the given seed.
  auto fills = [&](std::uint64_t seed, double fillRate) {
    sandbox::SandboxProfile::Set(
        {{"mediation", {{"seed", seed}, {"fillRate", fillRate}, {"loadLatency", 0.1}}}});
    sandbox::ResetMediationSandbox();
    Sdk().SetStarted();
    sandbox::SdkRecorder::Clear();
    std::vector<bool> out;
    Sdk().OnRewardedAdLoadFailedEvent.Add(
        platform::Delegate<std::string, platform::ErrorInfo>::From(
            [&](std::string, platform::ErrorInfo e) {
              EXPECT_EQ(e.code, static_cast<int>(platform::ErrorCode::NoFill));
              out.push_back(false);
            }));
    Sdk().OnRewardedAdLoadedEvent.Add(platform::Delegate<std::string, platform::AdInfo>::From(
        [&](std::string id, platform::AdInfo info) {
          EXPECT_EQ(info.adUnitIdentifier, id);
          EXPECT_EQ(info.adFormat, "REWARDED");
          out.push_back(true);
          Sdk().ShowRewardedAd(id, "", "");  // takes the ad, so the next load can fill again
        }));
    for (int i = 0; i < 16; ++i) {
      Sdk().LoadRewardedAd("unit");
      // Twice the load latency, so each request is answered before the next one is sent.
      RunFor(0.2);
    }
    return out;
  };
  const std::vector<bool> half = fills(7, 0.5);
  EXPECT_EQ(half.size(), 16u);
  EXPECT_EQ(fills(7, 0.5), half) << "same seed, same fills";
  // With a rate of 0.5 both outcomes must occur, but 16 draws need not split evenly, so no exact
  // share is expected.
  EXPECT_NE(std::count(half.begin(), half.end(), true), 0);
  EXPECT_NE(std::count(half.begin(), half.end(), false), 0);
  EXPECT_EQ(fills(7, 0.0), std::vector<bool>(16, false));
}

TEST_F(MediationSandboxTest, BidRequestsBeforeTheStartFail) {
  auto& bidding = sandbox::HeaderBiddingSandbox::Instance();
  int code = 0;
  platform::BidRequest request = platform::BidRequest::Banner(320, 50, "slot");
  // FAIL returns from the function it is in, so it needs one that returns void, as this lambda
  // does.
  request.onSuccess = [](const platform::BidResponse&) { FAIL() << "no bid before the start"; };
  request.onFailure = [&](const platform::BidError& e) { code = e.code; };
  request.Send();
  // The failure arrives through the callback, so time has to pass before the code is read.
  RunFor(1.0);
  EXPECT_EQ(code, sandbox::HeaderBiddingSandbox::kNotInitialized);
  EXPECT_FALSE(bidding.IsInitialized());
  EXPECT_EQ(Records("Send", "bidding").at(0).args["format"], "banner");
}

}  // namespace
}  // namespace adstest
