// A play in a real window (xvfb-run), recorded with --record while xdotool clicks the field and
// presses keys, replays headless to the same save and preferences, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/catbox_process.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace {

using nlohmann::json;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST(WindowRecord, APlayRecordedInTheWindowReplaysHeadlessToTheSameSave) {
  if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  testing_support::TempDir files;
  // A returning player with $500 and the field open.
  files.Write("play/Load.json", R"({"level": 3, "nowStage": 0, "unlockCount": 0, "money": 500,
    "stageCat": [{"body": 1, "color": 2, "effect": 0}], "upgrade_Income": [0],
    "upgrade_Speed": [0], "upgrade_Count": [0], "catCount": [0]})");
  ASSERT_EQ(
      catbox_test::RunCatbox({"--headless", "--data-dir", files.File("play"), "--script", "-"},
                             "set-pref FirstJoinGame 1\nset-pref OldVersion_01 1\n")
          .status,
      0);
  const std::string record = files.File("session.txt");

  desktop_test::WindowSession play;
  play.Start({"--window", "540x960", "--data-dir", files.File("play"), "--record", record});
  ASSERT_TRUE(play.WaitForWindow(40.0)) << "no window came";
  Sleep(3.0);  // the splash and the field's opening
  for (int i = 0; i < 6; ++i) {
    play.Click(270, 450 + 10 * i);
    Sleep(0.3);
  }
  play.Key("a");
  Sleep(3.0);  // the coins reach the collector
  play.Key("q");
  const desktop_test::SessionResult ended = play.Finish(30.0);
  ASSERT_EQ(ended.status, 0) << ended.err;
  const json saved = json::parse(files.Read("play/Load.json"));
  ASSERT_GT(saved["money"].get<int>(), 500) << "the clicks dropped no coin that arrived";

  const std::string recorded = files.Read("session.txt");
  EXPECT_NE(recorded.find("data-file Load.json "), std::string::npos);
  EXPECT_NE(recorded.find("input pointer down "), std::string::npos);
  EXPECT_NE(recorded.find("input key a\n"), std::string::npos);

  const catbox_test::RunResult replay = catbox_test::RunCatbox(
      {"--headless", "--data-dir", files.File("replay"), "--script", record});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(files.Read("replay/Load.json"), files.Read("play/Load.json"));
  EXPECT_EQ(files.Read("replay/prefs.json"), files.Read("play/prefs.json"));
}

}  // namespace
