/*
 * Keeps a list of named scene builders and switches scenes by tearing down the old world and
 * running the chosen builder. LoadScene and LoadSceneAsync only record a request, which
 * ProcessPendingLoads carries out later; LoadSceneNow loads inside the call. These paths meet in
 * Load and share one SceneState. Requests hold indices into the list, which stay valid because
 * Register appends and ClearRegistry drops the waiting requests too.
 */
#include "platform/scene.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/config_error.h"
#include "platform/time.h"
#include "world.h"

namespace platform {

namespace {

struct PendingAsync {
  std::unique_ptr<AsyncOperation> operation;
  int buildIndex = 0;
  long requestFrame = 0;  // loading takes the first frame that begins after this one
  bool loaded = false;
};

struct SceneState {
  std::vector<std::pair<std::string, SceneManager::Builder>> scenes;  // build order
  std::vector<PendingAsync> async;
  std::vector<std::unique_ptr<AsyncOperation>> done;  // kept so holders may still read them
  std::optional<int> pendingLoad;
  std::string activeName;
  double loadTime = 0.0;
};

SceneState& S() {
  static SceneState* state = new SceneState;
  return *state;
}

int IndexOf(std::string_view name) {
  const auto& scenes = S().scenes;
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].first == name) return static_cast<int>(i);
  throw ConfigError("scene \"" + std::string(name) + "\" is not in the build");
}

void Load(int index) {
  World::DestroyScene(false);
  SceneState& s = S();
  s.activeName = s.scenes[static_cast<std::size_t>(index)].first;
  s.loadTime = Time::timeAsDouble();
  World::NewScene();
  // A copy: the builder may register scenes, which moves the registry's entries.
  const SceneManager::Builder build = s.scenes[static_cast<std::size_t>(index)].second;
  // Brackets the builder, so the build is ended even when the builder throws.
  SceneBuildScope scope;
  if (build) build();
}

}  // namespace

SceneBuildScope::SceneBuildScope() : uncaught_(std::uncaught_exceptions()) { World::BeginBuild(); }

SceneBuildScope::~SceneBuildScope() noexcept(false) {
  // Passes true only if no exception began since the constructor ran. Comparing with the saved
  // count, not with zero, keeps this right for a scope opened while another exception is
  // unwinding.
  World::EndBuild(std::uncaught_exceptions() == uncaught_);
}

void SceneManager::Register(std::string name, Builder build) {
  S().scenes.emplace_back(std::move(name), std::move(build));
}

void SceneManager::ClearRegistry() {
  SceneState& s = S();
  s.scenes.clear();
  s.async.clear();
  s.done.clear();
  s.pendingLoad.reset();
  s.activeName.clear();
  s.loadTime = 0.0;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().scenes.size()); }

// The name is resolved here, so an unknown one throws at the caller. A second request before
// processing replaces the first.
void SceneManager::LoadScene(std::string_view name) { S().pendingLoad = IndexOf(name); }

void SceneManager::LoadSceneNow(std::string_view name) { Load(IndexOf(name)); }

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return nullptr;
  PendingAsync pending;
  pending.operation = std::make_unique<AsyncOperation>();
  pending.buildIndex = buildIndex;
  pending.requestFrame = Time::frameCount();
  AsyncOperation* operation = pending.operation.get();
  S().async.push_back(std::move(pending));
  return operation;
}

const std::string& SceneManager::activeSceneName() { return S().activeName; }

float SceneManager::timeSinceLevelLoad() {
  return static_cast<float>(Time::timeAsDouble() - S().loadTime);
}

void SceneManager::ProcessPendingLoads() {
  SceneState& s = S();
  // By index: a scene's builder may start further loads.
  for (std::size_t i = 0; i < s.async.size();) {
    PendingAsync& pending = s.async[i];
    // A request made in frame 10 stays unloaded through frame 10; in frame 11 it reaches 0.9 and,
    // if activation is allowed, goes live in the same pass.
    if (!pending.loaded && Time::frameCount() > pending.requestFrame) {
      pending.loaded = true;
      pending.operation->progress = 0.9f;
    }
    if (!pending.loaded || !pending.operation->allowSceneActivation) {
      ++i;
      continue;
    }
    // Everything needed is taken out before the erase, which ends the use of `pending`. The next
    // entry then slides into position i, so i does not advance.
    std::unique_ptr<AsyncOperation> operation = std::move(pending.operation);
    const int index = pending.buildIndex;
    s.async.erase(s.async.begin() + static_cast<std::ptrdiff_t>(i));
    AsyncOperation& op = *operation;
    s.done.push_back(std::move(operation));
    Load(index);
    op.progress = 1.0f;
    op.isDone = true;
  }
  if (s.pendingLoad) {
    const int index = *s.pendingLoad;
    // Cleared before loading, so a LoadScene call made by the builder survives as a new request
    // for the next pass.
    s.pendingLoad.reset();
    Load(index);
  }
}

}  // namespace platform
