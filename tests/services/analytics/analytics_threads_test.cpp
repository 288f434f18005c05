// The analytics start's continuation on a real worker thread running alongside the main thread,
// which keeps logging events and subscribing revenue reporters meanwhile. Run it under the
// ThreadSanitizer build: ctest --preset tsan -R AnalyticsThreads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/sandbox/analytics_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/attribution_ad_data_sender.h"
#include "services/analytics/event_tracker.h"
#include "services/core/services_fixture.h"

namespace servicestest {
namespace {

class AnalyticsThreads : public ServicesTest {};

TEST_F(AnalyticsThreads, ContinuationRunsBesideTheMainThread) {
  auto& analytics = sandbox::AnalyticsSandbox::Instance();
  auto& mediation = sandbox::MediationSandbox::Instance();
  analytics.SetConcurrent(true);
  analytics.SetCheckLatency(0.0);
  analytics.HoldWorker(true);
  Orvane::EventTracker::AfterFirstScene();
  RunUntil([&] { return analytics.workerId() != std::thread::id(); });

  // The worker is let go while the main thread keeps sending events and subscribing the
  // bootstrap's revenue reporter, as it does during start-up.
  const auto sendAdData =
      platform::Delegate<std::string,
                         platform::AdInfo>::Bind<&Orvane::AttributionAdDataSender::SendAdData>();
  int tries = 0;
  analytics.HoldWorker(false);
  while (!analytics.workerDone() && tries < 10'000'000) {
    Orvane::EventTracker::TryStage(++tries, "Stage");
    for (auto* event :
         {&mediation.OnInterstitialAdRevenuePaidEvent, &mediation.OnRewardedAdRevenuePaidEvent,
          &mediation.OnBannerAdRevenuePaidEvent}) {
      event->Remove(sendAdData);
      event->Add(sendAdData);
    }
  }
  RunUntil([&] { return analytics.checkFinished(); });
  EXPECT_TRUE(Orvane::EventTracker::isInitialized());

  bool appOpenFromWorker = false;
  for (const auto& e : analytics.events())
    if (e.name == "app_open") appOpenFromWorker = !e.onMainThread;
  EXPECT_TRUE(appOpenFromWorker);
  // Both reporters ended up on every revenue event: the worker's subscription was neither lost
  // to the main thread's nor duplicated.
  for (const auto* event :
       {&mediation.OnInterstitialAdRevenuePaidEvent, &mediation.OnRewardedAdRevenuePaidEvent,
        &mediation.OnBannerAdRevenuePaidEvent})
    EXPECT_EQ(event->Count(), 2u);

  const std::size_t before = analytics.events().size();
  Orvane::EventTracker::TryStage(1, "Stage");
  EXPECT_EQ(analytics.events().size(), before + 1);
}

TEST_F(AnalyticsThreads, FailedCheckLogsFromTheWorkerWhileTheMainThreadLogs) {
  auto& analytics = sandbox::AnalyticsSandbox::Instance();
  analytics.SetConcurrent(true);
  analytics.SetCheckLatency(0.0);
  analytics.SetDependencyStatus(platform::DependencyStatus::MissingDependency);
  analytics.HoldWorker(true);
  Orvane::EventTracker::AfterFirstScene();
  RunUntil([&] { return analytics.workerId() != std::thread::id(); });

  // Every facade call without its wrapper writes a line through the logger, which looks the
  // settings asset up, while the worker writes its error line.
  int tries = 0;
  analytics.HoldWorker(false);
  while (!analytics.workerDone() && tries++ < 100'000) Orvane::AdsManager::IsInterstitialReady();
  RunUntil([&] { return analytics.checkFinished(); });

  EXPECT_FALSE(Orvane::EventTracker::isInitialized());
  EXPECT_EQ(Logged("Could not resolve all analytics dependencies: MissingDependency").size(), 1u);
  EXPECT_TRUE(LoggedExactly(
      "[ZELKIT][ERROR] Could not resolve all analytics dependencies: MissingDependency",
      platform::LogType::Error));
}

}  // namespace
}  // namespace servicestest
