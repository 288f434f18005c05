// Analytics events on the sandbox analytics SDK: stage and custom events, the analytics start and
// its failure, and the "ad_impression" report.
#include "services/analytics/event_tracker.h"

#include <gtest/gtest.h>

#include "platform/sandbox/analytics_sandbox.h"
#include "platform/sandbox/attribution_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::EventTracker;
using Event = sandbox::AnalyticsSandbox::Event;

// Reads what the tracker sent to two sandbox SDKs: analytics, which depends on a dependency check,
// and attribution, which does not. Several tests compare the two lists to show that one channel
// keeps working while the other is closed.
class EventTrackerTest : public ServicesTest {
 protected:
  static sandbox::AnalyticsSandbox& Analytics() { return sandbox::AnalyticsSandbox::Instance(); }
  static const std::vector<Event>& Events() { return Analytics().events(); }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const Event& e : Events()) out.push_back(e.name);
    return out;
  }
  static const std::vector<std::string>& AttributionEvents() {
    return sandbox::AttributionSandbox::Instance().events();
  }
  /// Starts analytics and runs frames until the check has answered.
  static void StartAnalytics() {
    // The start only launches the check. The answer comes later from a worker, so frames are run
    // until it is in; an event sent before that would be dropped.
    EventTracker::AfterFirstScene();
    RunUntil([] { return Analytics().checkFinished(); });
  }
  // Throws std::bad_variant_access when the parameter holds a number, so it also checks that the
  // value was sent as text.
  static std::string Text(const platform::AnalyticsParameter& p) {
    return std::get<std::string>(p.value);
  }
};

TEST_F(EventTrackerTest, StageParameterIsNamedAfterTheStageAndPadsTheNumber) {
  struct Case {
    int stage;
    const char* value;
  };
  // The number is padded to three digits and never cut, so 1234 stays whole. The minus sign does
  // not count towards the width: -7 becomes "-007", where printf's %03d would give "-07".
  for (const Case& c : {Case{0, "Stage 000"}, Case{7, "Stage 007"}, Case{42, "Stage 042"},
                        Case{999, "Stage 999"}, Case{1234, "Stage 1234"}, Case{-7, "Stage -007"}})
    EXPECT_EQ(EventTracker::StageValue(c.stage, "Stage"), c.value);

  EventTracker::TryStage(0, "Stage");
  EventTracker::ClearStage(7, "Level");
  ASSERT_EQ(Events().size(), 2u);
  // The parameters are optional, and the checks below dereference them without looking. The
  // assertion ends the test here if they are absent.
  for (const Event& e : Events()) ASSERT_TRUE(e.parameters && e.parameters->size() == 1);
  EXPECT_EQ(Events()[0].name, "Try");
  EXPECT_EQ((*Events()[0].parameters)[0].name, "Stage");
  EXPECT_EQ(Text((*Events()[0].parameters)[0]), "Stage 000");
  EXPECT_EQ(Events()[1].name, "Clear");
  EXPECT_EQ((*Events()[1].parameters)[0].name, "Level");
  EXPECT_EQ(Text((*Events()[1].parameters)[0]), "Level 007");
}

TEST_F(EventTrackerTest, OnlyStagesTenTwentyAndThirtyAreAttributionMilestones) {
  // Being a multiple of ten is not enough: 40, -10 and 0 send no milestone. All seven calls still
  // log their "Clear" event to analytics, so a milestone is sent in addition to that event.
  for (int stage : {10, 15, 20, 30, 40, -10, 0}) EventTracker::ClearStage(stage, "Stage");
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"Stage_10", "Stage_20", "Stage_30"}));
  EXPECT_EQ(Events().size(), 7u);
}

TEST_F(EventTrackerTest, MilestoneGoesOutWhileAnalyticsIsNotReady) {
  // Holds the tracker in its checking state. One second is well past the fixture's 0.1 second
  // check latency, so without this the check would have been answered and both stage events would
  // reach analytics.
  Analytics().SetNeverAnswer(true);
  EventTracker::AfterFirstScene();
  RunFor(1.0);
  EventTracker::ClearStage(10, "Stage");
  EventTracker::TryStage(1, "Stage");
  EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"Stage_10"});
  EXPECT_TRUE(Events().empty());
}

TEST_F(EventTrackerTest, CustomEventsWithNoMapOrAnEmptyOne) {
  const std::map<std::string, std::string> empty;
  // std::map iterates in key order, so "a" is sent first although "b" is written first here. The
  // parameter at index 1 is therefore "b" with the value "2".
  const std::map<std::string, std::string> two{{"b", "2"}, {"a", "1"}};
  // A null map and an empty one stay distinct: null sends the event with no parameter list, an
  // empty map sends a list with nothing in it.
  EventTracker::LogCustomEvent("none", nullptr);
  EventTracker::LogCustomEvent("empty", &empty);
  EventTracker::LogCustomEvent("two", &two);
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_FALSE(Events()[0].parameters.has_value());
  ASSERT_TRUE(Events()[1].parameters.has_value());
  EXPECT_TRUE(Events()[1].parameters->empty());
  ASSERT_EQ(Events()[2].parameters->size(), 2u);
  EXPECT_EQ((*Events()[2].parameters)[0].name, "a");
  EXPECT_EQ(Text((*Events()[2].parameters)[1]), "2");
}

TEST_F(EventTrackerTest, EventsBeforeTheStartGoOutThenWaitForTheCheck) {
  EventTracker::TryStage(0, "Stage");  // the first launch's "Try", before the start
  // Starts the check without waiting, which leaves a window for the next call to fall into.
  EventTracker::Initialize();
  EventTracker::TryStage(1, "Stage");  // while checking: dropped
  EXPECT_FALSE(EventTracker::isInitialized());
  RunUntil([] { return Analytics().checkFinished(); });
  EventTracker::TryStage(2, "Stage");
  // The event sent during the check is lost, not queued: a queued one would appear as a third
  // "Try". The first "Try" went out before the start, and the last one, for stage 2, after the
  // check had succeeded.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Try", "app_open", "Try"}));
  EXPECT_FALSE(Events()[1].onMainThread);  // the continuation ran on the worker
  EXPECT_TRUE(EventTracker::hasApp());
}

TEST_F(EventTrackerTest, FailedCheckDropsAnalyticsButNotAttribution) {
  // Has to be set before the start, because the check reports the status it finds.
  Analytics().SetDependencyStatus(platform::DependencyStatus::MissingDependency);
  StartAnalytics();
  EXPECT_TRUE(LoggedExactly(
      "[ZELKIT][ERROR] Could not resolve all analytics dependencies: MissingDependency",
      platform::LogType::Error));
  EXPECT_FALSE(EventTracker::isInitialized());
  EXPECT_FALSE(EventTracker::hasApp());

  // Each way of sending an analytics event is tried after the failure, including a direct revenue
  // report that does not depend on a subscription. Stage 20 is used because it is a milestone, so
  // the attribution side has something to send.
  EventTracker::TryStage(3, "Stage");
  EventTracker::ClearStage(20, "Stage");
  EventTracker::LogCustomEvent("custom", nullptr);
  EventTracker::TrackAdRevenue("ignored", {"unit", "INTER", "net", "place", 0.5});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"Stage_20"});
  // The revenue handlers were never subscribed; the bootstrap's reporter still reports.
  EXPECT_EQ(sandbox::MediationSandbox::Instance().OnBannerAdRevenuePaidEvent.Count(), 0u);
}

TEST_F(EventTrackerTest, PaidImpressionIsReportedWithSixParametersInOrder) {
  StartAnalytics();
  // The start leaves one event behind, which is why the impression is expected at index 1.
  ASSERT_EQ(Names(), std::vector<std::string>{"app_open"});
  EXPECT_FALSE(Events()[0].parameters.has_value());

  // The event argument and the record carry different units on purpose, so a report that took the
  // wrong one would be noticed.
  sandbox::MediationSandbox::Instance().OnBannerAdRevenuePaidEvent.Raise(
      "event-unit", {"banner-unit", "BANNER", "SandboxNetwork", "bottom", 0.004});
  ASSERT_EQ(Events().size(), 2u);
  const Event& e = Events()[1];
  EXPECT_EQ(e.name, "ad_impression");
  ASSERT_TRUE(e.parameters.has_value());
  const std::vector<platform::AnalyticsParameter>& p = *e.parameters;
  ASSERT_EQ(p.size(), 6u);
  const char* names[] = {"ad_platform", "ad_source", "ad_unit_name",
                         "ad_format",   "value",     "currency"};
  // The order is part of the check: the value assertions that follow rely on these positions.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i].name, names[i]);
  EXPECT_EQ(Text(p[0]), "Mediation");
  EXPECT_EQ(Text(p[1]), "SandboxNetwork");
  EXPECT_EQ(Text(p[2]), "banner-unit");  // the record's unit, not the event argument
  EXPECT_EQ(Text(p[3]), "BANNER");
  // Revenue is sent as a double while the other five parameters are text. If it were sent as text,
  // std::get would throw.
  EXPECT_DOUBLE_EQ(std::get<double>(p[4].value), 0.004);
  EXPECT_EQ(Text(p[5]), "USD");
}

}  // namespace
}  // namespace servicestest
