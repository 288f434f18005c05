// The debug overlay's fault switches follow the sandbox: a flip reaches it, and a restart that
// clears the faults leaves every switch off.
#include "app/window/overlay_feed.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/sandbox_sdks.h"

namespace {

using sandbox::MediationSandbox;

TEST(OverlayFeed, FaultSwitchesShowTheSandboxAsARestartLeftIt) {
  sandbox::ResetSandboxSdks();
  desktop::OverlayFrame frame;
  std::vector<desktop::OverlaySwitch> switches;
  app::FillOverlay(frame, switches);
  ASSERT_EQ(switches.size(), 4u);
  for (const desktop::OverlaySwitch& s : switches) EXPECT_FALSE(s.value) << s.label;

  for (desktop::OverlaySwitch& s : switches) s.value = true;  // the player ticks all four
  app::FillOverlay(frame, switches);
  const MediationSandbox& mediation = MediationSandbox::Instance();
  EXPECT_GT(mediation.failingLoads(), 0);
  EXPECT_GT(mediation.failingShows(), 0);
  EXPECT_GT(mediation.closingBeforeReward(), 0);
  EXPECT_TRUE(mediation.neverAnswers());
  for (const desktop::OverlaySwitch& s : switches) EXPECT_TRUE(s.value) << s.label;

  sandbox::ResetSandboxSdks();  // what a restart does to the sandboxes
  app::FillOverlay(frame, switches);
  for (const desktop::OverlaySwitch& s : switches) EXPECT_FALSE(s.value) << s.label;
  EXPECT_FALSE(mediation.neverAnswers()) << "a stale switch was applied again";

  // After the restart a tick acts again.
  switches[0].value = true;
  app::FillOverlay(frame, switches);
  EXPECT_GT(mediation.failingLoads(), 0);
  EXPECT_TRUE(switches[0].value);
  EXPECT_FALSE(switches[3].value);
  sandbox::ResetSandboxSdks();
}

}  // namespace
