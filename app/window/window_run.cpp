#include "app/window/window_run.h"

#include <ostream>

#include "app/window/advert_feed.h"
#include "app/window/overlay_feed.h"

namespace app {

bool OpenWindow(const Options& options, desktop::FrontEnd& frontEnd, std::string& why,
                std::string& notes) {
  desktop::FrontEndDef def;
  def.window.width = options.windowWidth;
  def.window.height = options.windowHeight;
  def.keepFrames = !options.screenshot.empty();
  def.assetsDir = AssetsDirOf(options);
  if (!frontEnd.Open(def, why, notes)) return false;
  frontEnd.SetAdvertFill(&FillAdvertView);
  frontEnd.SetOverlayFill(&FillOverlay);
  return true;
}

int PlayInWindow(const Options& options, const LaunchDef& def, desktop::FrontEnd& frontEnd,
                 std::ostream& err) {
  Launch(def);
  LetPlayerCloseAdverts();
  while (!frontEnd.quitRequested()) frontEnd.RunFrame();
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
