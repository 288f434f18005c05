// The desktop front end's dealings with the window and the terminal, under a display server
// (xvfb-run, no window manager): the window's pause notices reach the game's save, presents are
// held to 60 a second without vsync, a screenshot that cannot be written is a failure, and the
// first line on standard error is the game's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/front_end.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace {

using desktop_test::WindowSession;
namespace fs = std::filesystem;

class WindowFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  }

  // A returning player's folder, so the field opens at once and nothing needs saving in play.
  std::string ReturningPlayer(const std::string& folder) {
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
    return files_.File(folder);
  }

  static fs::file_time_type Written(const std::string& file) { return fs::last_write_time(file); }

  // Waits up to `seconds` for `file` to be written after `since`.
  static bool WrittenAfter(const std::string& file, fs::file_time_type since, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Written(file) != since) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  testing_support::TempDir files_;
};

// Without a window manager xdotool cannot minimise; what a window manager does when it does is
// done by hand instead: mark the window hidden in _NET_WM_STATE (SDL reports it minimised), or
// unmap it (SDL reports it hidden). Either way the game hears the pause notice and saves.
TEST_F(WindowFrontEnd, MinimisingOrHidingTheWindowWritesTheSave) {
  for (const bool unmap : {false, true}) {
    SCOPED_TRACE(unmap ? "unmapped" : "marked hidden");
    const std::string folder = ReturningPlayer(unmap ? "unmapped" : "minimised");
    WindowSession session;
    session.Start({"--window", "270x480", "--data-dir", folder});
    ASSERT_TRUE(session.WaitForWindow(40.0)) << session.Finish(1.0).err;
    // The launch settles (its own writes done) while the window stays in sight.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const std::string save = folder + "/Load.json";
    const fs::file_time_type before = Written(save);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_EQ(Written(save), before) << "the save is written without a pause";
    if (unmap)
      session.Xdotool("windowunmap");
    else
      session.SetAtomProperty("_NET_WM_STATE", "_NET_WM_STATE_HIDDEN");
    EXPECT_TRUE(WrittenAfter(save, before, 10.0)) << "the pause notice did not save";
    const auto r = session.Finish(0.5);
    EXPECT_NE(r.err.find("playing in a window"), std::string::npos) << r.err;
  }
}

// Q (as closing the window does) sends the pause notice before quitting, so the save is written.
TEST_F(WindowFrontEnd, QuittingSavesFirst) {
  const std::string folder = ReturningPlayer("quit");
  WindowSession session;
  session.Start({"--window", "270x480", "--data-dir", folder});
  ASSERT_TRUE(session.WaitForWindow(40.0)) << session.Finish(1.0).err;
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const fs::file_time_type before = Written(folder + "/Load.json");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  session.Key("q");
  const auto r = session.Finish(20.0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Written(folder + "/Load.json"), before) << "quitting did not save";
}

// On the real clock without vsync (Xvfb has none), frames are presented at most 60 times a
// second: 31 frames take at least half a second, however fast each is drawn.
TEST_F(WindowFrontEnd, PlayWithoutVsyncPresentsAtMostSixtyFramesASecond) {
  desktop::FrontEnd frontEnd;
  desktop::FrontEndDef def;
  def.window.width = 135;
  def.window.height = 240;
  def.window.vsync = false;
  def.assetsDir = CATBOX_ASSETS_DIR;
  std::string why, notes;
  ASSERT_TRUE(frontEnd.Open(def, why, notes)) << why;
  EXPECT_NE(notes.find("at most 60 frames a second"), std::string::npos) << notes;
  EXPECT_DOUBLE_EQ(frontEnd.presentPeriod(), 1.0 / 60.0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 31; ++i) {
    frontEnd.NextFrameDt();
    frontEnd.Present();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.49) << "31 presents in " << seconds << " s";
  frontEnd.Close();
}

// A screenshot onto a device with no room fails the run with one line, never status 0.
TEST_F(WindowFrontEnd, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const std::string script = files_.Write("script.txt", "start\nframes 2\n");
  WindowSession session;
  session.Start({"--window", "135x240", "--data-dir", files_.File("full"), "--script", script,
                 "--screenshot", "/dev/full"});
  const auto r = session.Finish(60.0);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("catbox: screenshot: cannot write /dev/full: No space left on device"),
            std::string::npos)
      << r.err;
}

// The desktop's own tables are read as any authored file is: a FIFO in place of one (which a
// plain open would wait on for ever) stops the run at once with its one line.
TEST_F(WindowFrontEnd, ADesktopTableThatIsNoRegularFileStopsTheRunWithItsReason) {
  const std::string assets = files_.File("assets");
  fs::create_directories(assets + "/desktop");
  for (const auto& entry : fs::directory_iterator(CATBOX_ASSETS_DIR))
    if (entry.path().filename() != "desktop")
      fs::create_directory_symlink(entry.path(), assets + "/" + entry.path().filename().string());
  const std::string looks = assets + "/desktop/sprite_looks.json";
  for (const auto& entry : fs::directory_iterator(std::string(CATBOX_ASSETS_DIR) + "/desktop"))
    if (entry.path().filename() != "sprite_looks.json")
      fs::copy_file(entry.path(), assets + "/desktop/" + entry.path().filename().string());
  ASSERT_EQ(::mkfifo(looks.c_str(), 0600), 0);
  const std::string script = files_.Write("script.txt", "start\nframes 2\n");
  WindowSession session;
  session.Start({"--window", "135x240", "--data-dir", files_.File("fifo"), "--script", script,
                 "--assets", assets});
  const auto r = session.Finish(30.0);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("catbox: configuration error: Cannot read " + looks +
                       ": it is not a regular file"),
            std::string::npos)
      << r.err;
}

// The sound libraries' own errors (ALSA's, without a sound card) never come before the game's
// first line, which says which front end runs: they are folded into it.
TEST_F(WindowFrontEnd, TheFirstLineIsTheGamesWhateverTheSoundLibrarySays) {
  const std::string script = files_.Write("script.txt", "start\nframes 2\n");
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  WindowSession session;
  session.Start({"--window", "135x240", "--data-dir", files_.File("alsa"), "--script", script});
  if (saved)
    ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
  const auto r = session.Finish(60.0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("catbox: running the script in a window (", 0), 0u) << r.err;
  const std::string first = r.err.substr(0, r.err.find('\n'));
  EXPECT_NE(first.find("audio: "), std::string::npos) << first;
  EXPECT_EQ(r.err.find("\nALSA lib"), std::string::npos) << r.err;
}

// A display named but not answering (its server gone) means headless play with that reason, not
// a window on SDL's off-screen driver that nobody sees.
TEST(DesktopDisplay, AServerThatDoesNotAnswerMeansHeadlessWithTheReason) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the display libraries SDL loads are not built for the sanitizers (LeakSanitizer "
                  "reports what D-Bus keeps)";
#endif
  int number = 4321;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  const std::string display = ":" + std::to_string(number);
  testing_support::TempDir files;
  const std::string script = files.Write("script.txt", "start\nframes 2\n");
  const char* was = std::getenv("DISPLAY");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  ::setenv("DISPLAY", display.c_str(), 1);
  WindowSession session;
  session.Start({"--window", "135x240", "--data-dir", files.File("gone"), "--script", script});
  if (saved)
    ::setenv("DISPLAY", saved->c_str(), 1);
  else
    ::unsetenv("DISPLAY");
  const auto r = session.Finish(60.0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("catbox: running the script headless: no display (no display server "
                       "answers at DISPLAY=" +
                       display + ")\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
