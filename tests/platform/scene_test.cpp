/*
 * Checks scene registration, switching and asynchronous loading. A scene is a name with a function
 * that builds its objects. LoadSceneNow switches at once, LoadScene waits for the end of the
 * frame, and LoadSceneAsync returns an operation whose activation can be held back. A switch
 * destroys the old objects except roots marked with DontDestroyOnLoad, and the shared journal
 * shows which lifecycle hooks ran and in what order.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/engine_backend.h"
#include "platform/config_error.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"
#include "probe_components.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

using testing_support::BootedEngine;
using testing_support::Recorder;
using testing_support::Wired;
using Journal = std::vector<std::string>;

class SceneTest : public BootedEngine {
 protected:
  void SetUp() override {
    BootedEngine::SetUp();
    // Registration order sets the build index: "menu" is 0 and "play" is 1, the numbers the
    // asynchronous test loads by.
    SceneManager::Register(
        "menu", [this] { GameObject::Create("menuThing").AddComponent<Recorder>(&log, "menu"); });
    SceneManager::Register("play",
                           [] { GameObject::Create("playThing").AddComponent<Wired>().value = 3; });
  }

  // The entries of the journal that mark waking and ending, without the per-frame ones.
  Journal Lifecycle() const {
    Journal out;
    for (const std::string& entry : log) {
      for (const char* hook : {".Awake", ".OnEnable", ".OnDisable", ".OnDestroy"})
        if (entry.ends_with(hook)) out.push_back(entry);
    }
    return out;
  }

  Journal log;
};

TEST_F(SceneTest, UnknownScenesAreConfigurationErrors) {
  // Both functions have the same signature, so one loop covers them. The error is thrown by the
  // call itself, not at the later switch.
  for (auto load : {&SceneManager::LoadScene, &platform::EngineBackend::LoadSceneNow}) {
    try {
      load("nowhere");
      ADD_FAILURE() << "no error";
    } catch (const ConfigError& e) {
      EXPECT_STREQ(e.what(), "scene \"nowhere\" is not in the build");
    }
  }
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(SceneTest, LoadingAtFrameEndReplacesAllButKeptObjects) {
  platform::EngineBackend::LoadSceneNow("menu");
  EXPECT_EQ(SceneManager::activeSceneName(), "menu");
  EXPECT_EQ(Lifecycle(), (Journal{"menu.Awake", "menu.OnEnable"}));

  GameObject& keeper = GameObject::Create("keeper");
  keeper.AddComponent<Recorder>(&log, "keep");
  GameObject::Create("keptChild", &keeper.transform());
  GameObject::DontDestroyOnLoad(keeper);
  GameObject& holder = GameObject::Create("holder");
  GameObject& nested = GameObject::Create("nested", &holder.transform());
  CaptureSink sink;
  Log::AddSink(&sink);
  GameObject::DontDestroyOnLoad(nested);  // only roots are kept
  Log::RemoveSink(&sink);
  EXPECT_TRUE(sink.Contains("holder/nested", LogType::Warning));
  RunFrames(30);
  // Drops the entries so far, so the journal then shows just what the switch causes.
  log.clear();

  SceneManager::LoadScene("play");
  // LoadScene only files a request; the old scene stays active until the frame has run.
  EXPECT_EQ(SceneManager::activeSceneName(), "menu");
  RunFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "play");
  // No "keep" entry may appear: a kept object is neither disabled nor woken again by the switch.
  EXPECT_EQ(Lifecycle(), (Journal{"menu.OnDisable", "menu.OnDestroy"}));
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("keeper/keptChild"), nullptr);
  EXPECT_EQ(GameObject::Find("menuThing"), nullptr);
  EXPECT_EQ(GameObject::Find("holder/nested"), nullptr);
  GameObject* play = GameObject::Find("playThing");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetComponent<Wired>()->seenInAwake, 3);

  EXPECT_FLOAT_EQ(SceneManager::timeSinceLevelLoad(), 0.0f);
  // Six frames of 1/60 s make 0.1 s, counted from the switch and not from engine start.
  RunFrames(6);
  EXPECT_NEAR(SceneManager::timeSinceLevelLoad(), 0.1f, 1e-6f);
}

TEST_F(SceneTest, AsyncLoadWaitsForActivation) {
  platform::EngineBackend::LoadSceneNow("menu");
  // Two scenes are registered, so 2 is just past the end; indexes out of range give null instead
  // of throwing.
  EXPECT_EQ(SceneManager::LoadSceneAsync(2), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);

  AsyncOperation* op = SceneManager::LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  RunFrames(1);
  // While activation is held, progress stops at 0.9 and isDone stays false, however many frames
  // pass.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  RunFrames(10);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::activeSceneName(), "menu");

  op->allowSceneActivation = true;
  // Setting the flag switches nothing by itself; the change comes with the next frame.
  EXPECT_EQ(SceneManager::activeSceneName(), "menu");
  RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::activeSceneName(), "play");

  // Not held: it takes the frame after the request to load, then activates at that frame's end.
  AsyncOperation* back = SceneManager::LoadSceneAsync(0);
  RunFrames(1);
  EXPECT_TRUE(back->isDone);
  EXPECT_EQ(SceneManager::activeSceneName(), "menu");
}

}  // namespace
}  // namespace platform
