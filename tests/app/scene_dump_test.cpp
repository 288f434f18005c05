// The scene and physics dumps of a returning player's field during taps: the object tree holds the
// boxes and coins the field dump counts, with their fields, and the physics figures count the
// falling coins and the contacts of those landed. Neither is part of "dump all".
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/catbox_process.h"

namespace catbox_test {
namespace {

using nlohmann::json;

// Calls `visit` on every object of the tree with whether it and its ancestors are active.
void Walk(const json& nodes, bool activeAbove,
          const std::function<void(const json&, bool)>& visit) {
  for (const json& node : nodes) {
    const bool active = activeAbove && node["active"].get<bool>();
    visit(node, active);
    if (node.contains("children")) Walk(node["children"], active, visit);
  }
}

TEST(SceneDump, TheTreeHoldsTheFieldsBoxesAndCoinsAndPhysicsCountsTheirContacts) {
  TempDir dir;
  dir.Write("data/Load.json",
            R"({"level": 1, "nowStage": 1, "unlockCount": 1, "money": 50, "stageCat": [)"
            R"({"body": 0, "color": 0, "effect": 0}, {"body": 0, "color": 1, "effect": 0}]})");
  dir.Write("data/prefs.json", R"({"FirstJoinGame": 1, "OldVersion_01": 1})");
  // Taps two frames apart: the dumps see coins falling and coins landed, before the cats take
  // them away.
  std::string taps;
  for (int i = 0; i < 12; ++i) taps += "tap 540 900\nframes 2\n";
  const std::string script = dir.Write(
      "script.txt", "start\nwait 3\n" + taps + "dump physics\ndump scene\ndump field\ndump all\n");
  const RunResult r = RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", script});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  const json physics = json::parse(lines[0])["physics"];
  const json scene = json::parse(lines[1])["scene"];
  const json field = json::parse(lines[2])["field"];

  EXPECT_GT(physics["awake"].get<int>(), 0) << physics;
  EXPECT_LE(physics["awake"].get<int>(), physics["bodies"].get<int>()) << physics;
  EXPECT_GT(physics["contacts"].get<int>(), 0) << "coins have landed: " << physics;

  int liveCoins = 0, shownBoxes = 0, grabs = 0;
  Walk(scene, true, [&](const json& node, bool active) {
    for (const json& c : node["components"]) {
      if (c["type"] == "CoinItem" && active) ++liveCoins;
      if (c["type"] == "BoxObject" && active) {
        ++shownBoxes;
        grabs += c["grabs"].get<int>();
      }
      if (c["type"] == "Rigidbody") {
        EXPECT_TRUE(c.contains("kinematic")) << c;
      }
    }
  });
  int fieldBoxes = 0, fieldGrabs = 0;
  for (const json& box : field["boxes"]) {
    fieldBoxes += box["active"].get<bool>();
    fieldGrabs += box["grabs"].get<int>();
  }
  EXPECT_EQ(shownBoxes, fieldBoxes);
  EXPECT_EQ(grabs, fieldGrabs);
  EXPECT_EQ(liveCoins, field["coins"]["loose"].get<int>() + field["coins"]["caught"].get<int>());
  EXPECT_GT(liveCoins, 0);

  const json all = json::parse(lines[3]);
  EXPECT_FALSE(all.contains("scene"));
  EXPECT_FALSE(all.contains("physics"));
}

}  // namespace
}  // namespace catbox_test
