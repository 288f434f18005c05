#include "app/script_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "app/record/session_recorder.h"
#include "app/scenes.h"
#include "app/script_commands.h"
#include "app/script_quote.h"
#include "game/state/game_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace app {
namespace {

// Gives the text for a refused click, and an empty one for Clicked. Having no default lets a
// compiler that warns about unhandled enumerators point here when ClickResult grows.
const char* Refusal(platform::ClickResult result) {
  switch (result) {
    case platform::ClickResult::Hidden:
      return "the button is hidden";
    case platform::ClickResult::NotInteractable:
      return "the button is not interactable";
    case platform::ClickResult::TouchOff:
      return "UI touch input is off";
    case platform::ClickResult::Missed:
      return "no button takes the click";
    case platform::ClickResult::Clicked:
      break;
  }
  return "";
}

}  // namespace

void RunUntilPlaySceneStarted(platform::FrontEnd& frontEnd, const std::string& scene) {
  const std::string wanted = scene.empty() ? std::string(kPlayScene) : scene;
  // The limit is a number of frames, not a clock reading, so a slow machine gets as many tries as
  // a fast one.
  const long limit = frontEnd.FramesFor(60.0);
  for (long i = 0; i < limit; ++i) {
    // Read before the frame runs, so one more frame follows the load. If the scene becomes active
    // at the end of frame 5, frame 6 sees it, runs the components' Start, and the function
    // returns.
    const bool loaded = platform::SceneManager::activeSceneName() == wanted;
    frontEnd.RunFrame();
    // Components of a scene loaded at the end of a frame start in the next one.
    if (loaded) return;
  }
  throw platform::ConfigError("the scene \"" + wanted +
                              "\" did not start within 60 seconds of the launch");
}

ScriptRunner::ScriptRunner(LaunchDef def, platform::FrontEnd& frontEnd, std::ostream& out,
                           std::ostream& err)
    : def_(std::move(def)),
      frontEnd_(frontEnd),
      out_(out),
      err_(err),
      dumps_(frontEnd.log(), frontEnd.haptics(), def_.dataDir, err,
             [&frontEnd](platform::Vec2 screen) { return frontEnd.ScreenToWindow(screen); }) {
  // Preferences set before the start are what the launch finds in the data folder.
  platform::PlayerPrefs::Open(def_.dataDir);
}

// An exception from Execute leaves before Finish, and `launched_` keeps its value, so whoever
// catches it can still call Finish to end the launch.
void ScriptRunner::Run(const std::vector<Command>& commands) {
  for (const Command& cmd : commands) {
    if (cmd.kind == CommandKind::Quit) break;
    Execute(cmd);
  }
  Finish();
}

void ScriptRunner::Finish() {
  if (launched_) {
    // The hook must run before EndLaunch, while there is still a launch to look at. A second
    // Finish finds `launched_` false and only flushes.
    if (atEnd_) atEnd_();
    EndLaunch();
    launched_ = false;
  }
  out_.flush();
}

void ScriptRunner::Start() {
  Launch(def_);
  // Set before the wait: if the scene does not start in time and the wait throws, Finish still
  // knows there is a launch to end.
  launched_ = true;
  RunUntilPlaySceneStarted(frontEnd_, def_.scene);
}

void ScriptRunner::Restart() {
  EndLaunch();
  launched_ = false;
  Start();
}

void ScriptRunner::Relaunch() {
  if (launched_) EndLaunch();
  launched_ = false;
  Launch(def_);
  launched_ = true;
}

void ScriptRunner::Execute(const Command& cmd) {
  if (SessionRecorder* recorder = SessionRecorder::active()) recorder->Command(cmd);
  CommandOf(cmd.kind).run(*this, cmd);
}

void ScriptRunner::Tap(const Command& cmd) {
  frontEnd_.Tap(cmd.hasPoint ? cmd.point
                             : platform::Vec2(platform::Input::screenWidth() * 0.5f,
                                              platform::Input::screenHeight() * 0.5f));
}

void ScriptRunner::Dump(const Command& cmd) {
  // Flushed at once: whoever drives a live script reads each dump before the next line.
  out_ << dumps_.Line(cmd.text) << '\n' << std::flush;
}

void ScriptRunner::CheckDt(const Command& cmd) {
  if (cmd.seconds == frontEnd_.frameDt()) return;
  throw ScriptError(cmd.line, "dt: the session ran at " + std::to_string(cmd.seconds) +
                                  " s a frame and this run at " +
                                  std::to_string(frontEnd_.frameDt()) +
                                  ": run it with the --dt of the session");
}

void ScriptRunner::CheckDataFolder(const Command& cmd) {
  std::error_code ec;
  // Files left from another run would change what the launch loads; and a player's own save
  // must never be replaced by a recording's. The lock this run holds on the folder is no file
  // of the session's.
  bool empty = true;
  for (const auto& entry : std::filesystem::directory_iterator(def_.dataDir, ec))
    if (entry.path().filename() != platform::Files::kLockFileName) empty = false;
  if (ec || !empty)
    throw ScriptError(
        cmd.line,
        "data-folder: the session starts from its own files, and the "
        "data folder " +
            def_.dataDir +
            (ec ? " cannot be read: " + ec.message() : " is not empty: use an empty one"));
}

void ScriptRunner::AddDataFile(const Command& cmd) {
  const std::string path = platform::Files::Combine(def_.dataDir, cmd.text);
  const bool first = dataFiles_.insert(cmd.text).second;
  std::ofstream file(path,
                     first ? std::ios::binary | std::ios::trunc : std::ios::binary | std::ios::app);
  file.write(cmd.bytes.data(), static_cast<std::streamsize>(cmd.bytes.size()));
  file.close();
  if (!file) throw ScriptError(cmd.line, "data-file: cannot write " + path);
  // The preferences were read when the run began; the launch must find these.
  if (cmd.text == "prefs.json") platform::PlayerPrefs::Open(def_.dataDir);
}

void ScriptRunner::Press(const Command& cmd) {
  platform::GameObject* object = platform::GameObject::Find(cmd.text);
  platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr;
  if (!button)
    throw ScriptError(cmd.line,
                      "press " + EscapeInput(cmd.text) + ": " +
                          (object ? "the object has no button" : "no object has this path"));
  // A refused click is what a player would meet, so the run goes on.
  const platform::ClickResult result = platform::UI::Click(*button);
  if (result != platform::ClickResult::Clicked)
    err_ << "line " << cmd.line << ": press " << EscapeInput(cmd.text)
         << " refused: " << Refusal(result) << '\n';
}

void ScriptRunner::TapAt(const Command& cmd) {
  const auto refused = [&](const std::string& why) {
    return ScriptError(cmd.line, "tap-at " + EscapeInput(cmd.text) + ": " + why);
  };
  const platform::GameObject* object = platform::GameObject::Find(cmd.text);
  if (!object) throw refused("no object has this path");
  if (!object->activeInHierarchy()) throw refused("the object is inactive");
  platform::Vec2 point{0.0f};
  if (const platform::UIRect* rect = object->GetComponent<platform::UIRect>()) {
    platform::Vec2 halfExtents{0.0f};
    rect->ScreenRect(point, halfExtents);
  } else {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) throw refused("the object is no UI element and the scene has no main camera");
    const platform::Vec3 screen = camera->WorldToScreenPoint(object->transform().position());
    if (!(screen.z > 0.0f)) throw refused("the object is behind the main camera");
    point = {screen.x, screen.y};
  }
  const float width = static_cast<float>(platform::Input::screenWidth());
  const float height = static_cast<float>(platform::Input::screenHeight());
  // The negated test also refuses a point that is not a number.
  if (!(point.x >= 0.0f && point.x <= width && point.y >= 0.0f && point.y <= height)) {
    char where[96];
    std::snprintf(where, sizeof where, "its point %.1f %.1f is off the %dx%d screen",
                  static_cast<double>(point.x), static_cast<double>(point.y),
                  static_cast<int>(width), static_cast<int>(height));
    throw refused(where);
  }
  frontEnd_.Tap(point);
}

void ScriptRunner::RequestReward(const Command& cmd) {
  catbox::GameManager* game = catbox::GameManager::inst;
  if (!game) throw ScriptError(cmd.line, "rewarded: the play scene has no game manager");
  // The game's own reward actions come with the buttons that offer them; this one only tells
  // the log that the reward reached the game.
  game->CallRewardEvent([line = cmd.value > 0 ? cmd.value : cmd.line] {
    platform::Log::Info("Script reward of line " + std::to_string(line) + " reached the game");
  });
}

}  // namespace app
