#include "app/window/window_run.h"

#include <cstdio>
#include <ostream>

#include "app/window/advert_feed.h"
#include "app/window/overlay_feed.h"
#include "app/window/sleeper_feed.h"
#include "platform/time.h"

namespace app {

bool OpenWindow(const Options& options, const RecorderSizes& kept, desktop::FrontEnd& frontEnd,
                std::string& why, std::string& notes) {
  desktop::FrontEndDef def;
  def.hapticsKept = kept.haptics;
  def.logKept = kept.log;
  def.window.width = options.windowWidth;
  def.window.height = options.windowHeight;
  // A script's frames are its own fixed steps, which the window shows at most 30 times a second
  // of real time, so a script runs at its own pace. A script file's input is its own commands; a
  // live script (standard input) also takes the player's, and its adverts wait for the player's
  // close as in play.
  if (!options.script.empty()) {
    def.fixedDt = options.dt;
    def.drawInterval = 1.0 / 30.0;
    def.playerInput = options.script == "-";
    def.keepLog = true;
  }
  // A recorded play runs on a fixed step paced to the real clock, so that its replay headless
  // runs the same frames.
  if (!options.record.empty() && options.script.empty()) {
    def.fixedDt = options.dt;
    def.paceRealTime = true;
  }
  def.echoLog = options.verbose ? stderr : nullptr;
  def.assetsDir = AssetsDirOf(options);
  if (!frontEnd.Open(def, why, notes)) return false;
  if (options.script == "-") {
    // A script's start and restart launch again, which resets who closes adverts.
    frontEnd.SetAdvertFill([](desktop::AdvertView& view, bool closeClicked) {
      LetPlayerCloseAdverts();
      FillAdvertView(view, closeClicked);
    });
  } else {
    frontEnd.SetAdvertFill(&FillAdvertView);
  }
  frontEnd.SetOverlayFill(&FillOverlay);
  frontEnd.renderer().collector().SetAsleepFill(&FillSleepers);
  return true;
}

int PlayInWindow(const Options& options, const LaunchDef& def, desktop::FrontEnd& frontEnd,
                 std::ostream& err) {
  Launch(def);
  LetPlayerCloseAdverts();
  while (!frontEnd.quitRequested()) frontEnd.RunFrame();
  // What the overlay last showed of the physics world stays readable after the window closes.
  if (frontEnd.overlay().visible()) {
    const desktop::OverlayFrame& shown = frontEnd.lastFrame();
    err << "catbox: debug overlay at quit: " << desktop::PhysicsLine(shown) << ", time scale x"
        << platform::Time::timeScale() << '\n';
    if (frontEnd.overlay().treeOpen())
      err << "catbox: debug overlay at quit: the inspector shows " << shown.tree.size()
          << " root objects\n";
  }
  if (!options.screenshot.empty()) {
    std::string error;
    if (!frontEnd.Screenshot(options.screenshot, error)) {
      err << "catbox: screenshot: " << error << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace app
