// catbox in a browser page: the game on the web front end, played with the mouse or a finger, its
// save in IndexedDB. Given a script (the page's ?script=NAME, fetched by the page into the file
// system), it runs the script on the fixed step as the headless runner does, one command per
// animation frame, and writes each dump as one line into the page's #dumps element. The page says
// where it stands in its body's data-state: "playing", "running", "done" or "failed".
#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "app/dumps.h"
#include "app/launch.h"
#include "app/options.h"
#include "app/scenes.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/window/advert_feed.h"
#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/object.h"
#include "platform/resource_error.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/web/front_end.h"

// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_page_state, (const char* state), {
  document.body.dataset.state = UTF8ToString(state);
});
// clang-format on

// Appends `lines` (each ending in a newline) to the page's #dumps element.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_page_dumps, (const char* lines), {
  const dumps = document.getElementById("dumps");
  if (dumps) dumps.append(UTF8ToString(lines));
});
// clang-format on

// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_page_error, (const char* message), {
  const text = UTF8ToString(message);
  console.error(text);
  const errors = document.getElementById("errors");
  if (errors) errors.append(text + "\n");
});
// clang-format on

// How long each command of a script took to run, in order: Module.catboxCommandMs.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_page_command_ms, (double ms), {
  (Module.catboxCommandMs || (Module.catboxCommandMs = [])).push(ms);
});
// clang-format on

// Milliseconds since the page began loading: Module.catboxFirstFrameMs when the first frame of
// the launch ran (the splash), Module.catboxInteractiveMs when the first frame of the play scene
// did, the first the player can act on.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_page_frame_ran, (int interactive), {
  if (Module.catboxFirstFrameMs === undefined) Module.catboxFirstFrameMs = performance.now();
  if (interactive && Module.catboxInteractiveMs === undefined)
    Module.catboxInteractiveMs = performance.now();
});
// clang-format on

namespace {

constexpr const char* kAssetsDir = "/assets";
constexpr const char* kFont = "/fonts/catbox.ttf";

struct Page {
  app::Options options;
  app::LaunchDef def;
  app::Script script;
  std::size_t next = 0;  // the script's next command
  web::FrontEnd frontEnd;
  std::ostringstream dumps, notes;
  std::unique_ptr<app::ScriptRunner> runner;
  std::unique_ptr<app::Dumps> inspect;  // the state tools read of a game in play
};

void Fail(const std::string& message) {
  catbox_page_error(("catbox: " + message).c_str());
  catbox_page_state("failed");
  emscripten_cancel_main_loop();
}

// Hands what the runner wrote since the last call to the page.
void FlushOutput(Page& page) {
  const std::string dumps = page.dumps.str();
  if (!dumps.empty()) catbox_page_dumps(dumps.c_str());
  page.dumps.str({});
  const std::string notes = page.notes.str();
  if (!notes.empty()) std::cerr << notes;
  page.notes.str({});
}

void PlayFrame(void* data) {
  Page& page = *static_cast<Page*>(data);
  try {
    // Components of a scene loaded at the end of a frame start in the next one.
    const bool loaded = platform::SceneManager::activeSceneName() == app::kPlayScene;
    page.frontEnd.RunFrame();
    catbox_page_frame_ran(loaded);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void ScriptFrame(void* data) {
  Page& page = *static_cast<Page*>(data);
  try {
    const std::vector<app::Command>& commands = page.script.commands;
    if (page.next < commands.size() && commands[page.next].kind != app::CommandKind::Quit) {
      const double start = emscripten_get_now();
      page.runner->Execute(commands[page.next++]);
      catbox_page_command_ms(emscripten_get_now() - start);
      FlushOutput(page);
      page.frontEnd.Redraw();
      return;
    }
    page.runner->Finish();
    FlushOutput(page);
    catbox_page_state("done");
    emscripten_cancel_main_loop();
  } catch (const std::exception& e) {
    // A script error says "line N: reason"; the dumps before it are kept on the page.
    FlushOutput(page);
    Fail(e.what());
  }
}

// Reads and checks the script the page fetched; false with the reason on the page.
bool ReadScript(Page& page) {
  const platform::FileText file =
      platform::Files::ReadRegularFile(page.options.script, app::kMaxScriptBytes);
  if (!file) {
    Fail("cannot read the script: " + file.reason);
    return false;
  }
  page.script = app::ParseScript(file.text);
  if (!page.script.error.empty()) {
    Fail(page.script.error);
    return false;
  }
  return true;
}

}  // namespace

// What tools and tests read of a page in play; `page` is the one main made.
namespace {
Page* playing = nullptr;
}

extern "C" {

/// The dump WHAT ("player", "field", "game", ...) of the game being played, as one JSON line.
EMSCRIPTEN_KEEPALIVE const char* catbox_dump(const char* what) {
  static std::string line;
  if (!playing || !playing->inspect) return "null";
  line = playing->inspect->Line(what);
  return line.c_str();
}

/// "X Y": where on the canvas, in CSS pixels, UI screen point (x, y) is.
EMSCRIPTEN_KEEPALIVE const char* catbox_page_point(float x, float y) {
  static std::string text;
  if (!playing) return "";
  const platform::Vec2 p = playing->frontEnd.PagePoint(platform::Vec2(x, y));
  text = std::to_string(p.x) + " " + std::to_string(p.y);
  return text.c_str();
}

/// "X Y": where on the canvas, in CSS pixels, the middle of the UI element at object path `path`
/// is; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* catbox_ui_point(const char* path) {
  platform::GameObject* object = playing ? platform::GameObject::Find(path) : nullptr;
  const platform::UIRect* rect = object ? object->GetComponent<platform::UIRect>() : nullptr;
  if (!rect) return "";
  platform::Vec2 center, half;
  rect->ScreenRect(center, half);
  return catbox_page_point(center.x, center.y);
}

}  // extern "C"

int main(int argc, char** argv) {
  // The page lives on after main returns: its frames are the browser's animation callbacks.
  static Page page;
  std::string error;
  if (!app::ParseOptions(argc, argv, page.options, error)) {
    Fail(error);
    return 2;
  }
  app::Options& options = page.options;
  options.assetsDir = kAssetsDir;
  app::LaunchDef& def = page.def;
  def.assetsDir = kAssetsDir;
  def.dataDir = app::DataDirOf(options);
  def.seed = options.seed;
  def.sdkProfile = app::SdkProfileOf(options);
  def.scene = options.scene;
  std::error_code ec;
  std::filesystem::create_directories(def.dataDir, ec);
  const bool scripted = !options.script.empty();
  if (scripted && !ReadScript(page)) return 2;
  try {
    const app::RecorderSizes kept = app::ReadRecorderSizes(kAssetsDir);
    sandbox::SdkRecorder::SetCapacity(kept.sdk);
    web::FrontEndDef frontDef;
    frontDef.assetsDir = kAssetsDir;
    frontDef.fontPath = kFont;
    frontDef.soundsKept = kept.sounds;
    frontDef.hapticsKept = kept.haptics;
    frontDef.logKept = kept.log;
    frontDef.echoLog = options.verbose;
    if (scripted) {
      frontDef.fixedDt = options.dt;
      frontDef.playerInput = false;
      frontDef.keepLog = true;
    } else {
      // Only the player's own folder is kept in IndexedDB; a script runs on a folder of its own.
      frontDef.dataDir = def.dataDir;
    }
    std::string why, notes;
    if (!page.frontEnd.Open(frontDef, why, notes)) {
      Fail(why);
      return 1;
    }
    std::cerr << "catbox: " << (scripted ? "running the script" : "playing") << " in the page ("
              << notes << ")\n";
    page.frontEnd.SetAdvertFill(&app::FillAdvertView);
    sandbox::LoadSandboxProfile(def.sdkProfile);
    if (scripted) {
      page.runner = std::make_unique<app::ScriptRunner>(def, page.frontEnd, page.dumps, page.notes);
      catbox_page_state("running");
      emscripten_set_main_loop_arg(ScriptFrame, &page, 0, EM_FALSE);
    } else {
      app::Launch(def);
      app::LetPlayerCloseAdverts();
      page.inspect = std::make_unique<app::Dumps>(
          page.frontEnd.log(), page.frontEnd.haptics(), def.dataDir, page.notes,
          [](platform::Vec2 screen) { return page.frontEnd.ScreenToWindow(screen); });
      playing = &page;
      catbox_page_state("playing");
      emscripten_set_main_loop_arg(PlayFrame, &page, 0, EM_FALSE);
    }
  } catch (const platform::ConfigError& e) {
    Fail(std::string("configuration error: ") + e.what());
    return 3;
  } catch (const std::exception& e) {
    Fail(e.what());
    return 1;
  }
  return 0;
}
