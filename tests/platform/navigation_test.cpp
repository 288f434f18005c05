/*
 * Builds small navigation meshes from boxes and triangles, lets agents walk on them in frames of
 * fixed length, and checks where they stop, how much path they report and which error an unusable
 * mesh raises. A mesh has to be built before an agent gets its destination, and the path is read
 * after a few frames have passed. The mesh is reached through static calls on Navigation, so the
 * fixture holds none of it.
 */
#include "platform/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/resources.h"
#include "support/booted_engine.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

constexpr double kStep = 0.02;

class NavigationTest : public testing_support::BootedEngine {
 protected:
  // A cell is half an agent radius wide (0.05 against 0.1), so the margin kept from an edge spans
  // two cells.
  static NavMeshSettings Settings() {
    NavMeshSettings s;
    s.cellSize = 0.05f;
    s.cellHeight = 0.02f;
    s.agentRadius = 0.1f;
    s.agentHeight = 0.4f;
    return s;
  }
  // A flat 4 x 4 floor with its top at y = 0.
  static void Floor() {
    NavGeometry g;
    g.AddBox({0, -0.05f, 0}, {4, 0.1f, 4});
    Navigation::Build(g, Settings(), "floor");
  }
  // The object is off while the agent is added, so the agent first wakes with its position, speed
  // and radius already set.
  static NavMeshAgent& Agent(const std::string& name, Vec3 at) {
    GameObject& o = GameObject::Create(name);
    o.SetActive(false);
    o.transform().SetLocalPosition(at);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.speed = 1.0f;
    a.acceleration = 8.0f;
    a.radius = 0.1f;
    o.SetActive(true);
    return a;
  }
  static void Steps(int count) { RunFrames(count, kStep); }
};

TEST_F(NavigationTest, AnAgentWalksToItsDestinationAndStopsWithinItsStoppingDistance) {
  Floor();
  NavMeshAgent& a = Agent("Cat", {-1.5f, 0, 0});
  a.stoppingDistance = 0.2f;
  ASSERT_TRUE(a.SetDestination({1.5f, 0, 0}));
  // In 0.04 s at acceleration 8 the agent has hardly moved, so nearly the whole 3 units are still
  // ahead.
  Steps(2);
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(a.remainingDistance(), 3.0f, 0.1f);
  EXPECT_GT(a.velocity().x, 0.0f);
  // Five seconds, where 2.8 units at speed 1 take about three.
  Steps(250);
  EXPECT_FALSE(a.hasPath());
  EXPECT_LE(a.remainingDistance(), 0.2f);
  const Vec3 stop = a.transform().position();
  // The goal at 1.5 less the stopping distance of 0.2.
  EXPECT_NEAR(stop.x, 1.3f, 0.1f);
  Steps(50);
  EXPECT_NEAR(glm::distance(a.transform().position(), stop), 0.0f, 0.02f);
  EXPECT_NEAR(glm::length(a.velocity()), 0.0f, 1e-3f);
  EXPECT_GT(a.transform().rotation().y, 0.5f);  // turned to face +x while walking
}

TEST_F(NavigationTest, AStoppedAgentHoldsItsDestinationAndResumes) {
  Floor();
  NavMeshAgent& a = Agent("Cat", {-1.5f, 0, 0});
  a.SetDestination({1.5f, 0, 0});
  Steps(60);
  a.SetStopped(true);
  // Gives the agent time to brake, so the pose taken next can be compared exactly.
  Steps(30);
  const Vec3 held = a.transform().position();
  Steps(20);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_TRUE(a.isStopped());
  EXPECT_GT(a.remainingDistance(), 1.0f);
  a.SetStopped(false);
  Steps(250);
  EXPECT_LT(a.remainingDistance(), 0.01f);
}

TEST_F(NavigationTest, APathGoesAroundTheEdgeOfTheWalkableSurface) {
  NavGeometry g;  // an L: a strip along x at the back, then a strip along z on the right
  g.AddBox({0, -0.05f, -1.5f}, {4, 0.1f, 1});
  g.AddBox({1.5f, -0.05f, 0}, {1, 0.1f, 4});
  Navigation::Build(g, Settings(), "corner");
  NavMeshAgent& a = Agent("Cat", {-1.5f, 0, -1.5f});
  a.SetDestination({1.5f, 0, 1.5f});
  Steps(3);
  const float straight = glm::distance(Vec3(-1.5f, 0, -1.5f), Vec3(1.5f, 0, 1.5f));
  // The straight line is 4.24 long. Kept 0.1 off the inner corner at (1, -1), the route has two
  // legs of about 2.63, 5.26 in all.
  EXPECT_GT(a.remainingDistance(), straight + 1.0f);
  Steps(400);
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(1.5f, 0, 1.5f)), 0.05f);
}

TEST_F(NavigationTest, TwoAgentsPassingHeadOnDoNotOverlap) {
  Floor();
  NavMeshAgent& a = Agent("A", {-1.5f, 0, 0});
  // The 0.02 in z keeps the two from being exact mirror images of each other.
  NavMeshAgent& b = Agent("B", {1.5f, 0, 0.02f});
  a.SetDestination({1.5f, 0, 0});
  b.SetDestination({-1.5f, 0, 0});
  float closest = 1e9f;
  for (int i = 0; i < 400; ++i) {
    Steps(1);
    closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
  }
  // Centres may come as near as 0.16, four fifths of the summed radii of 0.2.
  EXPECT_GT(closest, 0.8f * (a.radius + b.radius));
  EXPECT_LT(a.remainingDistance(), 0.05f);
  EXPECT_LT(b.remainingDistance(), 0.05f);
}

// Four agents crossing paths, as raw bytes of their positions after the walk.
std::vector<float> CrossTheFloor() {
  NavGeometry g;
  g.AddBox({0, -0.05f, 0}, {4, 0.1f, 4});
  NavMeshSettings s;
  s.agentRadius = 0.1f;
  Navigation::Build(g, s, "floor");
  std::vector<NavMeshAgent*> agents;
  const Vec3 starts[] = {{-1.5f, 0, 0}, {1.5f, 0, 0}, {0, 0, -1.5f}, {0, 0, 1.5f}};
  for (const Vec3& at : starts) {
    GameObject& o = GameObject::Create("Cat");
    o.transform().SetLocalPosition(at);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.speed = 1.0f;
    // Each goal is the start mirrored through the origin, so all four paths cross at the centre.
    a.SetDestination(-at);
    agents.push_back(&a);
  }
  // Two seconds of a walk of 3 units at speed 1: the poses are taken while the agents are still
  // under way.
  testing_support::RunFrames(120, 1.0 / 60.0);
  std::vector<float> out;
  for (NavMeshAgent* a : agents) {
    const Vec3 p = a->transform().position();
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  return out;
}

TEST_F(NavigationTest, EqualInputsGiveBitIdenticalWalks) {
  const std::vector<float> first = CrossTheFloor();
  // Copied before the shutdown, so that the second boot gets the same definition.
  const EngineDef def = Engine::def();
  Engine::Shutdown();
  Engine::Boot(def);
  const std::vector<float> second = CrossTheFloor();
  // Both runs return twelve floats, three for each of four agents, so one size serves for both.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_NE(first[0], -1.5f);  // they did walk
}

TEST_F(NavigationTest, AMeshThatCannotBeBuiltIsOneConfigurationError) {
  NavGeometry empty;
  NavGeometry narrow;  // narrower than the agents it is built for
  narrow.AddBox({0, 0, 0}, {0.1f, 0.1f, 0.1f});
  NavGeometry wall;  // nothing walkable: a vertical face
  wall.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  for (const NavGeometry* g : {&empty, &narrow, &wall}) {
    try {
      Navigation::Build(*g, Settings(), "navigation/park.json");
      ADD_FAILURE() << "built";
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find("navigation/park.json"), std::string::npos) << e.what();
    }
  }
  // Three failed builds in a row leave no mesh behind.
  EXPECT_FALSE(Navigation::built());

  testing_support::TempDir assets;
  assets.Write("navigation/bad.json", R"({"boxes": [{"center": [0, 0], "size": [1, 1, 1]}]})");
  assets.Write("navigation/park.json",
               R"({"settings": {"cellSize": 0.05, "agentRadius": 0.1},
                   "boxes": [{"center": [0, -0.05, 0], "size": [2, 0.1, 2]}]})");
  Resources::SetRoot(assets.path());
  try {
    Navigation::Load("navigation/bad.json");
    ADD_FAILURE() << "a two-number centre was accepted";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("navigation/bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("center"), std::string::npos) << e.what();
  }
  Navigation::Load("navigation/park.json");
  Vec3 on;
  // The floor's top is at y = 0, so the point lies 0.3 above it, within the reach of 0.5.
  EXPECT_TRUE(Navigation::SamplePosition({0.5f, 0.3f, 0.5f}, 0.5f, on));
  EXPECT_NEAR(on.y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace platform
