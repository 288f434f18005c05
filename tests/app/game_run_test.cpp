// Whole runs of the executable on fresh data folders: what a first launch leaves behind, that a
// restart keeps the progress, that runs repeat byte for byte, and how bad authored data stops a
// run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

using GameRun = ScriptRun;

// The first `dump player` runs before `start`, when no record is loaded yet, so d[0] holds null;
// the other three dumps follow in script order as d[1] to d[3].
TEST_F(GameRun, FirstLaunchWritesTheNewPlayerAndOpensThePark) {
  RunResult r = Run("dump player\nstart\ndump player\ndump prefs\ndump game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_TRUE(d[0]["player"].is_null());

  const json& player = d[1]["player"];
  EXPECT_EQ(player["money"], 0);
  EXPECT_EQ(player["stageCat"], json::array());
  for (const char* list : {"upgrade_Income", "upgrade_Speed", "upgrade_Count", "catCount"})
    EXPECT_EQ(player[list], json(std::vector<int>(10, 0))) << list;
  // The dump is the file as written, members in the record's order.
  EXPECT_EQ(json::parse(ReadFile(SavePath())), player);
  // Plain json keeps object members sorted by name, which would hide the written order, so the
  // second output line, the same dump as d[1], is parsed again as ordered_json.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(Lines(r.out)[1]);
  std::vector<std::string> order;
  for (const auto& member : ordered["player"].items()) order.push_back(member.key());
  EXPECT_EQ(order,
            (std::vector<std::string>{"level", "nowStage", "unlockCount", "money", "stageCat",
                                      "upgrade_Income", "upgrade_Speed", "upgrade_Count",
                                      "catCount", "unable_Vibelate", "unable_Sound"}));

  // A first launch must leave both flags at 1; they are the same two that kReturningPrefs in
  // game_launch.h sets for an install that has launched before.
  EXPECT_EQ(d[2]["prefs"]["FirstJoinGame"], 1);
  EXPECT_EQ(d[2]["prefs"]["OldVersion_01"], 1);

  const json& game = d[3]["game"];
  EXPECT_EQ(game["onPlay"], false);
  EXPECT_EQ(game["checkStartStage"], true);
  EXPECT_EQ(game["activeVCam"], 0);
  EXPECT_EQ(game["autoCoinRunning"], false);
}

TEST_F(GameRun, TheUiDumpWalksTheLiveCanvases) {
  RunResult r = Run("start\ndump ui\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Copied, not bound by reference: the vector Dumps returns dies at the end of this statement.
  // at(0) throws if the run printed no dump.
  const json ui = Dumps(r).at(0)["ui"];
  std::vector<std::string> paths;
  for (const json& e : ui) paths.push_back(e["path"]);
  // The splash canvas still fades out over the play scene's canvas.
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths[0], "Splash");
  const auto money = std::find(paths.begin(), paths.end(), "Canvas/Top/MoneyText");
  ASSERT_NE(money, paths.end());
  // paths was filled one entry per element of ui, so the offset found in paths is also the index
  // in ui: a match at paths[5] reads ui[5].
  EXPECT_EQ(ui[static_cast<std::size_t>(money - paths.begin())]["text"], "$0");
}

TEST_F(GameRun, RestartKeepsTheProgress) {
  SeedSave(kReturningSave);
  RunResult r = Run(std::string(kReturningFlags) +
                    "start\ndump game\ntap\ntap\nwait 3\ndump player\nrestart\ndump player\n"
                    "dump game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0]["game"]["onPlay"], true);
  EXPECT_EQ(d[0]["game"]["checkStartStage"], false);
  EXPECT_EQ(d[0]["game"]["activeVCam"], 1);
  EXPECT_EQ(d[0]["game"]["money"], 500);

  const json& before = d[1]["player"];
  // The two taps and the three seconds of waiting may bring in coins, so only the lower bound, the
  // 500 the save began with, is fixed.
  EXPECT_GE(before["money"].get<int>(), 500);
  EXPECT_EQ(before["level"], 3);
  EXPECT_EQ(d[2]["player"], before);
  // Checks that the restarted game plays with the saved money, beyond the player record holding
  // it.
  EXPECT_EQ(d[3]["game"]["money"], before["money"]);
}

TEST_F(GameRun, SameSeedDataAndScriptRepeatExactly) {
  const std::string script =
      "start\ndump all\ntap\nwait 1.5\ntap-at Park/Characters/Cat\nframes 30\nkey space\n"
      "wait 3\ndump all\npause\nresume\ndump all\n";
  RunResult first = Run(script, {"--seed", "7"});
  const std::string firstSave = ReadFile(SavePath());
  ASSERT_EQ(first.status, 0) << first.err;
  // The second run must begin on an empty folder like the first; with the save left in place it
  // would load that progress and play differently. The first save was read above for this reason.
  std::filesystem::remove_all(DataDir());
  RunResult second = Run(script, {"--seed", "7"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(ReadFile(SavePath()), firstSave);
  // One line for each of the three `dump all` commands, so the equality above cannot pass on two
  // empty outputs.
  EXPECT_EQ(Lines(first.out).size(), 3u);
}

TEST_F(GameRun, PressReportsRefusedClicksAndGoesOn) {
  // In the first-play park the bottom panel is faded out.
  RunResult r = Run("start\npress Canvas/Bottom/Upgrades/Income\ndump game\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "line 2: press Canvas/Bottom/Upgrades/Income refused: the button is hidden\n");
  // The dump after the refused press still prints, which shows the script went on.
  EXPECT_EQ(Lines(r.out).size(), 1u);
}

TEST_F(GameRun, PressOfAMissingObjectStopsTheRun) {
  RunResult r = Run("start\npress Canvas/Nowhere\ndump game\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "line 2: press Canvas/Nowhere: no object has this path\n");
  EXPECT_EQ(r.out, "");
}

// A copy of the authored data with one file taken out or replaced.
struct BrokenAssets {
  const char* file;
  const char* replacement;  // null: the file is removed
  const char* named;        // what the one error line must name
};

class ConfigurationErrors : public ::testing::TestWithParam<BrokenAssets> {};

TEST_P(ConfigurationErrors, StopWithOneMessage) {
  TempDir dir;
  const std::string assets = dir.File("assets");
  // Spoiling a copy leaves the authored data intact for the other tests; without the recursive
  // option the subfolders would not be copied.
  std::filesystem::copy(CATBOX_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const std::string target = assets + "/" + GetParam().file;
  if (GetParam().replacement)
    dir.Write(std::string("assets/") + GetParam().file, GetParam().replacement);
  else
    std::filesystem::remove(target);
  const std::string script = dir.Write("s.txt", "start\ndump game\n");
  RunResult r = RunCatbox(
      {"--headless", "--data-dir", dir.File("data"), "--assets", assets, "--script", script});
  EXPECT_EQ(r.status, 3);
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(r.err.rfind("catbox: configuration error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationErrors,
    ::testing::Values(BrokenAssets{"scenes/onPlay/state.json", nullptr, "scenes/onPlay/state.json"},
                      BrokenAssets{"scenes/splash.json", "{ \"canvas\": ", "scenes/splash.json"},
                      BrokenAssets{"sandbox/profiles/default.json", nullptr, "default.json"}));

TEST(ExampleScripts, RunToTheirEnd) {
  int scripts = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(CATBOX_ASSETS_DIR) + "/scripts")) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    // A new folder for each script keeps one script's save from turning the next run into a
    // returning player's.
    TempDir dir;
    RunResult r =
        RunCatbox({"--headless", "--data-dir", dir.path(), "--script", entry.path().string()});
    EXPECT_EQ(r.status, 0) << entry.path() << ": " << r.err;
    // A refused press leaves the status at 0 and shows only as an error line, so the status check
    // alone would miss it.
    EXPECT_EQ(r.err, "") << entry.path();
  }
  // Without this the test would pass when the folder holds no .txt script at all.
  EXPECT_GT(scripts, 0);
}

TEST(Demo, PlaysAndSaysWhereTheSaveIs) {
  TempDir dir;
  // No --script is given here, so the executable plays by itself.
  RunResult r = RunCatbox({"--headless", "--data-dir", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(dir.path() + "/Load.json"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.File("Load.json")));
}

}  // namespace
}  // namespace catbox_test
