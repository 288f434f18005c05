/*
 * Drives the in-app review flow against a sandbox SDK with set delays. A request starts the SDK's
 * review request, polls it until it answers, then launches the review and polls that in turn;
 * `isWorking` stays true throughout and makes further requests bounce with a warning. A failure at
 * either step logs one error line and ends the flow. The working flag is process state, so a test
 * that runs several flows waits for each to end or resets it.
 */
#include "services/engagement/review.h"

#include "platform/sandbox/review_sandbox.h"
#include "tests/services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::Review;
using platform::ReviewErrorCode;
using sandbox::ReviewSandbox;

class ReviewTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The latencies are set before the sandbox is reset, so that it starts over under this
    // profile. They are long enough to span several polls.
    sandbox::SandboxProfile::Set({{"review", {{"requestLatency", 0.5}, {"launchLatency", 1.0}}}});
    ReviewSandbox::Instance().Reset();
  }
  static ReviewSandbox& Sdk() { return ReviewSandbox::Instance(); }
  std::size_t Errors() const {
    std::size_t n = 0;
    for (const auto& e : log_.entries)
      if (e.type == platform::LogType::Error) ++n;
    return n;
  }
};

// Covers the whole successful path, with a second request in the same frame that must reach
// neither step of the SDK.
TEST_F(ReviewTest, RequestsThenLaunchesPollingEachStepAndRefusesAnOverlap) {
  Review::RequestReview();
  Review::RequestReview();  // same frame
  EXPECT_EQ(Logged("[ZELKIT][WARN] Review is already working").size(), 1u);
  EXPECT_TRUE(Review::isWorking());
  RunUntil([] { return !Review::isWorking(); });
  EXPECT_EQ(Sdk().requests(), 1);
  EXPECT_EQ(Sdk().launches(), 1);
  // The launch has to carry the ticket handed out by the request before it.
  EXPECT_EQ(Records("review", "LaunchReviewFlow")[0].args["ticket"], 1);
  // Looked at every 0.2 s (resuming in the first frame after): the 0.5 s answer is found
  // running three times, the 1.0 s answer five or six times.
  EXPECT_EQ(Logged("[ZELKIT][INFO] Waiting for review flow operation to finish").size(), 3u);
  const std::size_t launchLooks =
      Logged("[ZELKIT][INFO] Waiting for launch flow operation to finish").size();
  EXPECT_GE(launchLooks, 5u);
  EXPECT_LE(launchLooks, 6u);
  EXPECT_EQ(Errors(), 0u);

  Review::RequestReview();  // idle again: a new flow
  // No frame has run since the call, so the SDK is asked within `RequestReview` itself.
  EXPECT_EQ(Sdk().requests(), 2);
}

// The launch count tells where the flow stopped: a failed request never gets to the launch, while
// a failed launch has still been attempted once. A code without a name, such as 42, is written as
// its number.
TEST_F(ReviewTest, AFailingStepWritesOneLineNamingItsOwnCode) {
  struct Case {
    bool atRequest;
    ReviewErrorCode code;
    const char* line;
    int launches;
  } cases[] = {
      {true, ReviewErrorCode::ErrorRequestingFlow, "[ZELKIT][ERROR] ErrorRequestingFlow", 0},
      {true, ReviewErrorCode::PlayStoreNotFound, "[ZELKIT][ERROR] PlayStoreNotFound", 0},
      {false, ReviewErrorCode::ErrorLaunchingFlow, "[ZELKIT][ERROR] ErrorLaunchingFlow", 1},
      {false, static_cast<ReviewErrorCode>(42), "[ZELKIT][ERROR] 42", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Flow, sandbox and log are all cleared, so neither a launch nor an error line carries over
    // from the previous case.
    Review::ResetProcessState();
    Sdk().Reset();
    log_.entries.clear();
    if (c.atRequest)
      Sdk().FailNextRequest(c.code);
    else
      Sdk().FailNextLaunch(c.code);
    Review::RequestReview();
    RunUntil([] { return !Review::isWorking(); });
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(LoggedExactly(c.line, platform::LogType::Error));
    EXPECT_EQ(Sdk().launches(), c.launches);
  }
}

// The waiting lines are only a side effect of polling; with them filtered out the flow must still
// reach the launch.
TEST_F(ReviewTest, AtWarningLevelThePollingGoesOnWithoutItsLines) {
  nlohmann::json settings = SettingsJson();
  settings["logLevel"] = "Warning";
  WriteSettings(settings);
  Review::RequestReview();
  RunUntil([] { return !Review::isWorking(); });
  EXPECT_EQ(Sdk().launches(), 1);
  EXPECT_TRUE(Logged("Waiting for").empty());
}

// There is no timeout: while the SDK stays silent the flow keeps its claim, and a later request is
// refused without reaching the SDK.
TEST_F(ReviewTest, ASilentSdkKeepsTheFlowWaitingAndLaterRequestsRefused) {
  Sdk().SetNeverAnswer(true);
  Review::RequestReview();
  RunFor(2.0);
  EXPECT_TRUE(Review::isWorking());
  const std::size_t looks = Logged("Waiting for review flow operation to finish").size();
  // 2.0 s at one look every 0.2 s gives about 10, with one either way for frame timing.
  EXPECT_GE(looks, 9u);  // one look every 0.2 s, never a storm
  EXPECT_LE(looks, 11u);
  Review::RequestReview();
  EXPECT_EQ(Logged("Review is already working").size(), 1u);
  EXPECT_EQ(Sdk().requests(), 1);
}

// With no SDK installed the failure is found at once, so the flow is idle again without a single
// frame being run.
TEST_F(ReviewTest, WithoutAnSdkTheRequestFailsWithOneLine) {
  platform::InstallReview(nullptr);
  Review::RequestReview();
  EXPECT_FALSE(Review::isWorking());
  EXPECT_TRUE(LoggedExactly("[ZELKIT][ERROR] PlayStoreNotFound", platform::LogType::Error));
}

}  // namespace
}  // namespace servicestest
