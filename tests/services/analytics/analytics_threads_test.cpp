// The analytics start's continuation on a real worker thread running alongside the main thread,
// which keeps logging events and subscribing revenue reporters meanwhile. Run it under the
// ThreadSanitizer build: ctest --preset tsan -R AnalyticsThreads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/sandbox/analytics_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "services/analytics/event_tracker.h"
#include "services/core/services_fixture.h"
#include "services/core/zelkit.h"

namespace servicestest {
namespace {

class AnalyticsThreads : public ServicesTest {};

TEST_F(AnalyticsThreads, ContinuationRunsBesideTheMainThread) {
  auto& analytics = sandbox::AnalyticsSandbox::Instance();
  auto& mediation = sandbox::MediationSandbox::Instance();
  analytics.SetConcurrent(true);
  analytics.SetCheckLatency(0.0);
  Orvane::EventTracker::AfterFirstScene();

  // The worker starts in the next frame; keep the main thread busy with the same state.
  int tries = 0;
  for (int frame = 0; frame < 600 && !analytics.checkFinished(); ++frame) {
    platform::Engine::RunFrame(kFrame);
    for (int i = 0; i < 50; ++i) {
      Orvane::EventTracker::TryStage(++tries, "Stage");
      if (i == 25) Orvane::Zelkit::OnMediationSdkInitialized({});
    }
    std::this_thread::yield();
  }
  ASSERT_TRUE(analytics.checkFinished());
  EXPECT_TRUE(Orvane::EventTracker::isInitialized());

  bool appOpenFromWorker = false;
  for (const auto& e : analytics.events())
    if (e.name == "app_open") appOpenFromWorker = !e.onMainThread;
  EXPECT_TRUE(appOpenFromWorker);
  // Both reporters ended up on every revenue event: the worker's subscription was not lost to
  // the main thread's, nor duplicated.
  for (const auto* event :
       {&mediation.OnInterstitialAdRevenuePaidEvent, &mediation.OnRewardedAdRevenuePaidEvent,
        &mediation.OnBannerAdRevenuePaidEvent})
    EXPECT_EQ(event->Count(), 2u);

  const std::size_t before = analytics.events().size();
  Orvane::EventTracker::TryStage(1, "Stage");
  EXPECT_EQ(analytics.events().size(), before + 1);
}

}  // namespace
}  // namespace servicestest
