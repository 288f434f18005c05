// The debug overlay in a real window: F1 shows it over the field, its buttons set the time scale
// and open the inspector's scene tree, and what it showed of the physics world, the time scale and
// the scene is said on standard error when the window closes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "window_session.h"

namespace {

using desktop_test::WindowSession;

// Where the overlay puts its "Scene" header and its "x64" button in a 540 × 960 window (window
// pixels from the top left); a line added above them moves them.
constexpr int kSceneHeaderY = 364;
constexpr int kX64X = 104, kX64Y = 245;

TEST(WindowOverlay, F1ShowsThePhysicsLineAndTheInspectorTreeOfTheLiveField) {
  if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  testing_support::TempDir files;
  files.Write("data/Load.json",
              R"({"level": 1, "nowStage": 1, "unlockCount": 1, "money": 50, "stageCat": [)"
              R"({"body": 0, "color": 0, "effect": 0}, {"body": 0, "color": 1, "effect": 0}]})");
  files.Write("data/prefs.json", R"({"FirstJoinGame": 1, "OldVersion_01": 1})");
  const std::string png = files.File("overlay.png");
  WindowSession session;
  session.Start({"--window", "540x960", "--data-dir", files.File("data"), "--screenshot", png});
  ASSERT_TRUE(session.WaitForWindow(40.0)) << session.Finish(1.0).err;
  std::this_thread::sleep_for(std::chrono::seconds(4));  // the splash gives way to the field
  session.Key("F1");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The game runs at x64, taps on the field right of the overlay keep coins falling, and the
  // "Scene" header opens. The overlay may take its first click after F1 as its focus: the x64
  // button is pressed twice, which sets the same scale.
  session.Click(kX64X, kX64Y);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.Click(kX64X, kX64Y);
  for (int i = 0; i < 6; ++i) {
    session.Click(400, 560);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  session.Click(60, kSceneHeaderY);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  session.Key("q");
  const auto r = session.Finish(20.0);
  ASSERT_EQ(r.status, 0) << r.err;

  std::size_t bodies = 0, awake = 0, contacts = 0;
  double stepMs = -1.0;
  int scale = 0;
  const std::size_t at = r.err.find("debug overlay at quit: physics: ");
  ASSERT_NE(at, std::string::npos) << r.err;
  ASSERT_EQ(std::sscanf(r.err.c_str() + at,
                        "debug overlay at quit: physics: %zu bodies, %zu awake, %zu contacts, "
                        "step %lf ms, time scale x%d",
                        &bodies, &awake, &contacts, &stepMs, &scale),
            5)
      << r.err;
  EXPECT_GT(bodies, 0u) << "the field's boxes and coins have bodies";
  EXPECT_LE(awake, bodies);
  EXPECT_GE(stepMs, 0.0);
  EXPECT_EQ(scale, 64) << "the x64 button sets the game clock's scale";
  int roots = 0;
  const std::size_t tree = r.err.find("the inspector shows ");
  ASSERT_NE(tree, std::string::npos) << "the Scene header did not open: " << r.err;
  EXPECT_EQ(std::sscanf(r.err.c_str() + tree, "the inspector shows %d root objects", &roots), 1);
  EXPECT_GT(roots, 3) << r.err;

  // The overlay's dark panel covers the top left corner of the last frame.
  desktop_test::Picture shot;
  ASSERT_TRUE(desktop_test::ReadPicture(png, shot)) << r.err;
  EXPECT_GT(shot.Share(12, 40, 200, 100, {30, 30, 30}, 30), 0.5);
}

}  // namespace
