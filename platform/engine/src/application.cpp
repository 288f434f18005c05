/*
 * Holds the process-wide application settings and startup hooks in one shared state behind static
 * accessors. Hooks are registered per moment and run in the order they were added, while pause and
 * focus changes are passed on to World.
 */
#include "platform/application.h"

#include <vector>

#include "world.h"

namespace platform {

namespace {

struct AppState {
  std::string identifier;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  int targetFrameRate = -1;
  bool paused = false;
  std::vector<void (*)()> afterCodeLoad;
  std::vector<void (*)()> afterFirstScene;
};

AppState& State() {
  // Built on first use, so hooks registered during static initialisation find it ready whatever
  // the order of the source files.
  static AppState state;
  return state;
}

std::vector<void (*)()>& HooksOf(StartupHook when) {
  return when == StartupHook::AfterCodeLoad ? State().afterCodeLoad : State().afterFirstScene;
}

}  // namespace

const std::string& Application::identifier() { return State().identifier; }
void Application::SetIdentifier(std::string id) { State().identifier = std::move(id); }
RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform p) { State().platform = p; }

const char* Application::PlatformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor:
      return "LinuxEditor";
  }
  return "Unknown";
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::isPaused() { return State().paused; }

void Application::RegisterStartupHook(StartupHook when, void (*hook)()) {
  // Null hooks are dropped here because RunStartupHooks calls every entry unchecked.
  if (hook) HooksOf(when).push_back(hook);
}

// Hooks stay registered after they run, so a second call runs them again unless ClearStartupHooks
// came between.
void Application::RunStartupHooks(StartupHook when) {
  // By index: a hook may register further hooks, which then run in this pass too.
  auto& hooks = HooksOf(when);
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void Application::ClearStartupHooks() {
  State().afterCodeLoad.clear();
  State().afterFirstScene.clear();
}

// Identifier, platform and registered hooks are kept.
void Application::Reset() {
  State().paused = false;
  State().targetFrameRate = -1;
}

void Application::NotifyPause(bool paused) {
  // Set before World is told, so code it runs in response already reads the new value from
  // isPaused.
  State().paused = paused;
  World::NotifyPause(paused);
}

void Application::NotifyFocus(bool focused) { World::NotifyFocus(focused); }

void Application::UnloadUnusedAssets() {}

}  // namespace platform
