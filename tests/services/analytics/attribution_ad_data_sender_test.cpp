// Revenue reports to the attribution SDK and the fifth- and tenth-impression milestones.
#include "services/analytics/attribution_ad_data_sender.h"

#include <gtest/gtest.h>

#include "platform/sandbox/analytics_sandbox.h"
#include "platform/sandbox/attribution_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "services/analytics/event_tracker.h"
#include "services/core/services_fixture.h"
#include "services/core/zelkit.h"

namespace servicestest {
namespace {

using Orvane::AttributionAdDataSender;

// Sends impressions straight to the reporter and reads the sandbox SDK's two lists: revenue
// reports and named milestone events. Both lists are singleton state, so a test that needs a clean
// start halfway must reset it itself.
class AttributionAdDataSenderTest : public ServicesTest {
 protected:
  static sandbox::AttributionSandbox& Attribution() {
    return sandbox::AttributionSandbox::Instance();
  }
  // The unit is built from the format, as in "unit-INTER", so a report shows whether its unit came
  // from this record or from the event's first argument.
  static platform::AdInfo Paid(const char* format, double revenue = 0.01) {
    return {"unit-" + std::string(format), format, "SandboxNetwork", "placement", revenue};
  }
};

TEST_F(AttributionAdDataSenderTest, MilestonesAtTheFifthAndTenthImpressionOfEachFormat) {
  struct Case {
    const char* format;
    const char* prefix;
  };
  for (const Case& c : {Case{"REWARDED", "RV_"}, Case{"INTER", "IS_"}}) {
    SCOPED_TRACE(c.format);
    // The impression counters belong to the process and the lists to the sandbox. Both are reset
    // for each format, or the second pass would inherit the first pass's 11 revenue reports.
    Orvane::ResetServicesProcessState();
    sandbox::ResetAttributionSandbox();
    std::vector<int> milestoneAt;
    // Eleven impressions go one past the last milestone, which also shows that nothing fires right
    // after the tenth.
    for (int n = 1; n <= 11; ++n) {
      const std::size_t before = Attribution().events().size();
      AttributionAdDataSender::SendAdData("ignored", Paid(c.format));
      // Only a milestone adds an event; the plain report goes to the revenue list. For REWARDED
      // the event list grows at n = 5 with "RV_5" and at n = 10 with "RV_10".
      if (Attribution().events().size() > before) {
        EXPECT_EQ(Attribution().events().back(), c.prefix + std::to_string(n));
        milestoneAt.push_back(n);
      }
    }
    EXPECT_EQ(milestoneAt, (std::vector<int>{5, 10}));
    EXPECT_EQ(Attribution().revenue().size(), 11u);
  }
  EXPECT_EQ(AttributionAdDataSender::IS_COUNT, 11);
  EXPECT_EQ(AttributionAdDataSender::RV_COUNT, 0);  // reset before the second format
}

TEST_F(AttributionAdDataSenderTest, FormatsAreMatchedExactly) {
  // Five sends per format would reach the first milestone if a format were matched loosely, for
  // example without regard to case. Revenue is still reported for all of them: 4 formats times 5
  // sends gives 20.
  for (const char* format : {"BANNER", "rewarded", "Inter", ""})
    for (int i = 0; i < 5; ++i) AttributionAdDataSender::SendAdData("", Paid(format));
  EXPECT_TRUE(Attribution().events().empty());
  EXPECT_EQ(AttributionAdDataSender::IS_COUNT + AttributionAdDataSender::RV_COUNT, 0);
  EXPECT_EQ(Attribution().revenue().size(), 20u);
}

TEST_F(AttributionAdDataSenderTest, ReportCarriesPlatformCurrencyAndTheRecordsFields) {
  AttributionAdDataSender::SendAdData("event-unit", Paid("INTER", 0.25));
  ASSERT_EQ(Attribution().revenue().size(), 1u);
  const platform::AttributionAdRevenue& r = Attribution().revenue().front();
  EXPECT_EQ(r.source, "Mediation");
  EXPECT_EQ(r.currency, "USD");
  EXPECT_DOUBLE_EQ(r.revenue, 0.25);
  EXPECT_EQ(r.adRevenueUnit, "unit-INTER");
  EXPECT_EQ(r.adRevenueNetwork, "SandboxNetwork");
  EXPECT_EQ(r.adRevenuePlacement, "placement");
}

TEST_F(AttributionAdDataSenderTest, BannerRevenueReachesBothReportersWithoutMilestone) {
  // Each reporter has its own way in: the analytics one subscribes once the dependency check
  // succeeds, the attribution one when mediation reports that it is initialized. Both must have
  // happened before the event is raised.
  Orvane::EventTracker::AfterFirstScene();
  RunUntil([] { return sandbox::AnalyticsSandbox::Instance().checkFinished(); });
  Orvane::Zelkit::OnMediationSdkInitialized({});

  sandbox::MediationSandbox::Instance().OnBannerAdRevenuePaidEvent.Raise("banner",
                                                                         Paid("BANNER", 0.002));
  EXPECT_EQ(Attribution().revenue().size(), 1u);
  EXPECT_TRUE(Attribution().events().empty());
  const auto& analytics = sandbox::AnalyticsSandbox::Instance().events();
  ASSERT_FALSE(analytics.empty());
  // The start has already logged "app_open", so the impression is looked for at the end of the
  // list.
  EXPECT_EQ(analytics.back().name, "ad_impression");
}

}  // namespace
}  // namespace servicestest
