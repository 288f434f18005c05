#include "app/demo.h"

#include "app/script_runner.h"

namespace app {

int RunDemo(const LaunchDef& def, headless::FrontEnd& frontEnd, std::ostream& out) {
  Launch(def);
  RunUntilPlaySceneStarted(frontEnd);
  out << "catbox: the play scene is running\n";
  EndLaunch();
  return 0;
}

}  // namespace app
