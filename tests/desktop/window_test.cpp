// The game in a real window under a display server (xvfb-run with Mesa's software GL): xdotool
// clicks reach the game as a player's do.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "window_session.h"

namespace {

using desktop_test::WindowSession;

// Window pixels of UI points: the UI is 1080 × 1920 from the bottom, the test's window 270 × 480
// from the top.
int WindowX(int uiX) { return uiX / 4; }
int WindowY(int uiY) { return (1920 - uiY) / 4; }

// The dump lines with every "screenBounds" member's value blanked out.
std::string WithoutScreenBounds(std::string out) {
  const std::string key = "\"screenBounds\":";
  for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    const std::size_t from = at + key.size();
    const std::size_t to =
        out[from] == '[' ? out.find(']', from) + 1 : out.find_first_of(",}", from);
    out.erase(from, to - from);
  }
  return out;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  }

  // A returning player on stage 4 with four boxes of cats, so the field opens at once.
  void ReturningPlayer(const std::string& folder) {
    std::string stages, levels;
    for (int i = 0; i < 4; ++i)
      stages += std::string(i ? ", " : "") + R"({"body": 0, "color": )" + std::to_string(i) +
                R"(, "effect": 0})";
    for (int i = 0; i < 10; ++i) levels += std::string(i ? ", " : "") + "2";
    files_.Write(folder + "/Load.json",
                 R"({"level": 1, "nowStage": 3, "unlockCount": 3, "money": 12345, "stageCat": [)" +
                     stages + R"(], "upgrade_Income": [)" + levels + R"(], "upgrade_Speed": [)" +
                     levels + R"(], "upgrade_Count": [)" + levels + R"(], "catCount": [)" + levels +
                     R"(], "unable_Vibelate": false, "unable_Sound": false})");
    files_.Write(folder + "/prefs.json", R"({"FirstJoinGame": 1, "OldVersion_01": 1})");
  }

  testing_support::TempDir files_;
};

// xdotool presses the mouse on the field of a returning player's window, in real time; the coins
// that the clicks drop become saved money, and Q quits with the last frame written.
TEST_F(Window, RealClicksOnTheFieldRaiseTheSavedMoney) {
  ReturningPlayer("clicks");
  WindowSession session;
  const std::string png = files_.File("shot.png");
  session.Start({"--window", "270x480", "--data-dir", files_.File("clicks"), "--screenshot", png});
  ASSERT_TRUE(session.WaitForWindow(40.0)) << session.Finish(1.0).err;
  // Click the field until a save holds more money (clicks during the splash change nothing).
  const auto savedMoney = [&] {
    const std::string save = files_.Read("clicks/Load.json");
    const std::size_t at = save.find("\"money\":");
    return at == std::string::npos ? 0
                                   : std::atoi(save.c_str() + save.find_first_of("0123456789", at));
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (savedMoney() <= 12345 && std::chrono::steady_clock::now() < end) {
    session.Click(WindowX(540), WindowY(900));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  session.Key("q");
  const auto r = session.Finish(20.0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("playing in a window"), std::string::npos) << r.err;
  EXPECT_GT(savedMoney(), 12345) << "the clicks' coins were not saved as money";
  // The last frame shows the field: many colours, not a blank window.
  desktop_test::Picture shot;
  ASSERT_TRUE(desktop_test::ReadPicture(png, shot)) << r.err;
  EXPECT_EQ(shot.width, 270);
  EXPECT_GT(shot.Colours(0, 100, 270, 400), 100);
}

// A script in the window runs the same frames as headless: its dumps are the same bytes, and the
// screenshot is a frame of the field the script ends on.
TEST_F(Window, ScriptRunsInTheWindowAsItDoesHeadless) {
  const std::string script = files_.Write("script.txt",
                                          "start\nwait 2\ntap-at Park/Characters/Cat\nwait 0.5\n"
                                          "dump field\ndump game\ndump player\n");
  const std::string png = files_.File("script.png");
  WindowSession window;
  window.Start({"--window", "270x480", "--data-dir", files_.File("window"), "--script", script,
                "--screenshot", png});
  const auto w = window.Finish(60.0);
  WindowSession headless;
  headless.Start({"--headless", "--data-dir", files_.File("headless"), "--script", script});
  const auto h = headless.Finish(60.0);
  EXPECT_EQ(w.status, 0) << w.err;
  EXPECT_NE(w.err.find("running the script in a window"), std::string::npos) << w.err;
  EXPECT_NE(w.out.find("\"park\""), std::string::npos) << w.out;
  // Screen bounds are where the window draws a box; everything else is the same bytes.
  EXPECT_EQ(WithoutScreenBounds(w.out), WithoutScreenBounds(h.out));
  desktop_test::Picture shot;
  ASSERT_TRUE(desktop_test::ReadPicture(png, shot)) << w.err;
  EXPECT_EQ(shot.width, 270);
  EXPECT_GT(shot.Colours(0, 100, 270, 400), 100);
}

// In a window of another shape the screen is wider than 1080 pixels: tap-at still taps the middle
// of the button where the window draws it.
TEST_F(Window, TapAtFindsAButtonOnAScreenShapedByTheWindow) {
  ReturningPlayer("square");
  const std::string script =
      files_.Write("tap_at.txt", "start\ntap-at Canvas/Bottom/Upgrades/Income\ndump player\n");
  WindowSession window;
  window.Start({"--window", "480x480", "--data-dir", files_.File("square"), "--script", script});
  const auto r = window.Finish(60.0);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json player = nlohmann::json::parse(r.out, nullptr, false)["player"];
  EXPECT_EQ(player["upgrade_Income"][3], 3) << r.out;
}

}  // namespace
