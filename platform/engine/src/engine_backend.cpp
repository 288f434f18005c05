/*
 * Passes events from the platform side into the engine and gives one optional listener a view of
 * them. Screen size, pointer, key, pause and focus events go to the listener first and then to
 * Input or Application, so it hears of each before the engine's state changes. The remaining calls
 * forward straight to the routines, tweens, scenes and application.
 */
#include "platform/backend/engine_backend.h"

#include <utility>

#include "platform/input.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace platform {

namespace {
// Not owned: whoever sets it must clear it with null before the listener is destroyed.
InputListener* listener = nullptr;
}  // namespace

void EngineBackend::SetInputListener(InputListener* l) { listener = l; }

InputListener* EngineBackend::inputListener() { return listener; }

void EngineBackend::SetScreenSize(int width, int height) {
  if (listener) listener->ScreenSize(width, height);
  Input::SetScreenSize(width, height);
}

void EngineBackend::InjectPointer(bool down, Vec2 position) {
  if (listener) listener->Pointer(down, position);
  Input::InjectPointer(down, position);
}

void EngineBackend::InjectKey(std::string key) {
  // The listener must get the key before the next line moves the string away.
  if (listener) listener->Key(key);
  Input::InjectKey(std::move(key));
}

void EngineBackend::TickRoutines(double gameTime, double realTime) {
  Routines::Tick(gameTime, realTime);
}

void EngineBackend::TickTweens(float dt) { Tweens::Tick(dt); }

void EngineBackend::LoadSceneNow(std::string_view name) { SceneManager::LoadSceneNow(name); }

void EngineBackend::ProcessPendingLoads() { SceneManager::ProcessPendingLoads(); }

void EngineBackend::RunStartupHooks(StartupHook when) { Application::RunStartupHooks(when); }

void EngineBackend::NotifyPause(bool paused) {
  if (listener) listener->Pause(paused);
  Application::NotifyPause(paused);
}

void EngineBackend::NotifyFocus(bool focused) {
  if (listener) listener->Focus(focused);
  Application::NotifyFocus(focused);
}

// Unlike NotifyPause, this skips the listener, so a pause reported this way is not among the
// events it hears.
void EngineBackend::NotifyPauseFromSdk(bool paused) { Application::NotifyPause(paused); }

void EngineBackend::NotifyFocusFromSdk(bool focused) { Application::NotifyFocus(focused); }

void EngineBackend::SetIdentifier(std::string id) { Application::SetIdentifier(std::move(id)); }

void EngineBackend::SetPlatform(RuntimePlatform p) { Application::SetPlatform(p); }

}  // namespace platform
