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

namespace {

// The inspector shows the scene dump's objects: a label per object, inactive ones marked, a line
// per component with its fields (a disabled one says so), the children in order and the count of
// those left out.
TEST(OverlayFeed, InspectorTreeHasAnObjectPerNodeAndALinePerComponent) {
  const auto scene = nlohmann::ordered_json::parse(R"([
    {"name": "Field", "active": true, "tag": "Box", "position": [1.0, 2.0, 3.0],
     "components": [{"type": "BoxObject", "enabled": true, "cooling": false, "grabs": 4}],
     "children": [
       {"name": "Coin", "active": false, "position": [0.0, 0.0, 0.0],
        "components": [{"type": "Rigidbody", "enabled": false, "kinematic": true}]},
       {"name": "Lid", "active": true, "position": [0.0, 1.0, 0.0], "components": []}],
     "moreChildren": 7}])");
  const std::vector<desktop::OverlayNode> tree = app::InspectorTree(scene);
  ASSERT_EQ(tree.size(), 1u);
  const desktop::OverlayNode& field = tree[0];
  EXPECT_EQ(field.label, "Field");
  EXPECT_TRUE(field.active);
  EXPECT_EQ(field.fields, (std::vector<std::string>{"tag Box", "position [1.0,2.0,3.0]",
                                                    "BoxObject: cooling false grabs 4"}));
  ASSERT_EQ(field.children.size(), 2u);
  EXPECT_EQ(field.moreChildren, 7u);
  EXPECT_EQ(field.children[0].label, "Coin");
  EXPECT_FALSE(field.children[0].active);
  EXPECT_EQ(field.children[0].fields.back(), "Rigidbody: disabled kinematic true");
  EXPECT_EQ(field.children[1].label, "Lid");
  EXPECT_TRUE(field.children[1].children.empty());
}

}  // namespace
