/*
 * Passes each call straight to the static class that does the work and keeps no state of its own.
 * Engine::RunFrame ticks routines and tweens and processes scene loads through it, while FrontEnd
 * uses it to inject pointer and key input.
 */
#include "platform/backend/engine_backend.h"

#include <utility>

#include "platform/input.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace platform {

void EngineBackend::SetScreenSize(int width, int height) { Input::SetScreenSize(width, height); }

void EngineBackend::InjectPointer(bool down, Vec2 position) {
  Input::InjectPointer(down, position);
}

void EngineBackend::InjectKey(std::string key) { Input::InjectKey(std::move(key)); }

// Takes two absolute clocks, game time and real time, whereas TickTweens takes the length of the
// frame.
void EngineBackend::TickRoutines(double gameTime, double realTime) {
  Routines::Tick(gameTime, realTime);
}

void EngineBackend::TickTweens(float dt) { Tweens::Tick(dt); }

void EngineBackend::LoadSceneNow(std::string_view name) { SceneManager::LoadSceneNow(name); }

void EngineBackend::ProcessPendingLoads() { SceneManager::ProcessPendingLoads(); }

void EngineBackend::RunStartupHooks(StartupHook when) { Application::RunStartupHooks(when); }

void EngineBackend::NotifyPause(bool paused) { Application::NotifyPause(paused); }

void EngineBackend::NotifyFocus(bool focused) { Application::NotifyFocus(focused); }

void EngineBackend::SetIdentifier(std::string id) { Application::SetIdentifier(std::move(id)); }

void EngineBackend::SetPlatform(RuntimePlatform p) { Application::SetPlatform(p); }

}  // namespace platform
