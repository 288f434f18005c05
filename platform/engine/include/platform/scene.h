#pragma once
// Scenes: each scene is built by an assembly function registered under a name; the order of
// registration is the build order (build index). Loading a scene destroys every object not kept
// across loads, then runs the scene's assembly function, whose objects are created in the new
// scene. Loads asked for during a frame happen at the end of that frame.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// An asynchronous scene load; the scene replaces the current one once loading is done and
/// `allowSceneActivation` is true.
struct AsyncOperation {
  bool allowSceneActivation = true;  ///< while false, the loaded scene waits to be activated
  bool isDone = false;               ///< true once the scene has been activated
  float progress = 0.0f;             ///< 0.9 while held after loading, 1 when done
};

/// While one exists, components added to objects are woken (Awake, then OnEnable) only when the
/// outermost scope ends, in the order they were added, so that authored fields and references
/// can be set first, the way a scene load works. Scene loads and Instantiate use one.
class SceneBuildScope {
 public:
  SceneBuildScope();
  /// Wakes the components added inside the outermost scope; a configuration error thrown by one
  /// of their hooks leaves through here.
  ~SceneBuildScope() noexcept(false);
  SceneBuildScope(const SceneBuildScope&) = delete;
  SceneBuildScope& operator=(const SceneBuildScope&) = delete;

 private:
  int uncaught_;  // exceptions in flight when the scope began: no waking while unwinding
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  /// Registers a scene under `name`; its build index is the number of scenes registered before.
  static void Register(std::string name, Builder build);
  /// Forgets every registered scene, pending load and asynchronous operation.
  static void ClearRegistry();
  static int sceneCountInBuildSettings();  ///< number of registered scenes
  /// Loads the scene named `name` at the end of this frame; a ConfigError when none has it.
  static void LoadScene(std::string_view name);
  /// Starts loading scene `buildIndex`; it takes one frame to load, then waits for
  /// `allowSceneActivation`. Returns null for an index outside the build.
  static AsyncOperation* LoadSceneAsync(int buildIndex);
  static const std::string& activeSceneName();  ///< the name of the loaded scene
  static float timeSinceLevelLoad();            ///< game seconds since the loaded scene started

 private:
  friend class EngineBackend;
  static void LoadSceneNow(std::string_view name);  // loads a scene at once (the first scene)
  static void ProcessPendingLoads();  // pending loads and activations (end of a frame)
};

}  // namespace platform
