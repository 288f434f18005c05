/*
 * Sounds are requested by key and the clips that reach the audio backend are compared with what
 * was expected. The fixture swaps in a recording backend, so a call to SFX() ends up as an entry
 * in audio_.played, which Played() reduces to clip names. Build() makes a manager that has already
 * started; the start-up failure test instead creates the component itself and calls Start()
 * directly.
 */
#include "game/runtime/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/backend/engine_backend.h"
#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "support/booted_engine.h"

namespace {

using catbox::SoundItem;
using catbox::SoundManager;
using platform::GameObject;

class SoundManagerTest : public testing_support::BootedEngine {
 protected:
  void SetUp() override {
    BootedEngine::SetUp();
    platform::AudioListener::SetBackend(&audio_);
  }
  void TearDown() override {
    // The backend pointer refers to a member of this fixture, so it is cleared while audio_ still
    // exists.
    platform::AudioListener::SetBackend(nullptr);
    BootedEngine::TearDown();
  }

  // Builds the player with its audio source and runs a frame so that it starts.
  SoundManager& Build(std::vector<SoundItem> items) {
    SoundManager* manager = nullptr;
    {
      // The item list is filled in before the scope closes and the first frame runs, so start-up
      // sees the finished list.
      platform::SceneBuildScope scope;
      GameObject& obj = GameObject::Create("Sound");
      obj.AddComponent<platform::AudioSource>();
      manager = &obj.AddComponent<SoundManager>();
      manager->items = std::move(items);
    }
    RunFrames(1);
    return *manager;
  }

  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const platform::PlayedSound& s : audio_.played) clips.push_back(s.clip);
    return clips;
  }

  platform::RecordingAudio audio_;
};

TEST_F(SoundManagerTest, PlaysEachKeysClipAndRepeatsOverlapInsteadOfReplacing) {
  SoundManager& sound = Build({{"Call", {"sfx_call"}}, {"Box", {"sfx_box"}}});
  EXPECT_EQ(SoundManager::inst, &sound);
  ASSERT_EQ(sound.myAudio, sound.gameObject().GetComponent<platform::AudioSource>());

  sound.SFX("Call");
  sound.SFX("Call");
  sound.SFX("Box");
  EXPECT_EQ(Played(), (std::vector<std::string>{"sfx_call", "sfx_call", "sfx_box"}));
  // No frame runs between the two calls, so both plays carry the same time: the second did not
  // wait for the first to end.
  EXPECT_EQ(audio_.played[0].time, audio_.played[1].time);
}

TEST_F(SoundManagerTest, AnUnknownKeyIsAConfigErrorAndPlaysNothing) {
  SoundManager& sound = Build({{"Call", {"sfx_call"}}});
  try {
    sound.SFX("Swing");
    ADD_FAILURE() << "played an unknown key";
  } catch (const platform::ConfigError& e) {
    EXPECT_STREQ(e.what(), "sound key \"Swing\" is not registered");
  }
  EXPECT_TRUE(audio_.played.empty());
}

TEST_F(SoundManagerTest, SurvivesASceneLoad) {
  // The other scene creates nothing, so a "Sound" object found after the load has to be the one
  // built here.
  platform::SceneManager::Register("Other", [] {});
  SoundManager& sound = Build({{"Call", {"sfx_call"}}});
  platform::EngineBackend::LoadSceneNow("Other");
  RunFrames(1);
  ASSERT_EQ(GameObject::Find("Sound"), &sound.gameObject());
  sound.SFX("Call");
  EXPECT_EQ(Played(), std::vector<std::string>{"sfx_call"});
}

TEST_F(SoundManagerTest, StartingWithARepeatedKeyOrNoAudioSourceFails) {
  struct Case {
    const char* name;
    bool withSource;
    std::vector<SoundItem> items;
    const char* message;
  };
  // Each case breaks one rule only: the first has a source but two "Call" entries, the second has
  // a unique key but no source. The message therefore shows which check fired.
  const Case cases[] = {
      {"repeated key",
       true,
       {{"Call", {"a"}}, {"Box", {"b"}}, {"Call", {"c"}}},
       "sound key \"Call\" is registered twice"},
      {"no source",
       false,
       {{"Call", {"a"}}},
       "SoundManager on \"Sound\" has no AudioSource on its object"},
  };
  for (const Case& c : cases) {
    // An inactive object keeps the frame loop away; the test starts the component itself.
    GameObject& obj = GameObject::Create("Sound");
    obj.SetActive(false);
    if (c.withSource) obj.AddComponent<platform::AudioSource>();
    auto& sound = obj.AddComponent<SoundManager>();
    sound.items = c.items;
    try {
      sound.Start();
      ADD_FAILURE() << c.name << " started";
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    GameObject::Destroy(obj);
    // A frame passes after Destroy() before the next case creates another object of the same name.
    RunFrames(1);
  }
}

}  // namespace
