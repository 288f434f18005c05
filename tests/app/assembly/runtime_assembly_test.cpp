/*
 * Checks the pools, sounds and waits built from runtime data. The fixture swaps in a recording
 * audio backend, and its Assemble prepares physics and the field before the runtime, because pool
 * templates draw on both. The tests then compare the play scene's managers with the data they came
 * from, follow a template part from registration to a woken copy, and match the errors for
 * malformed tables.
 */
#include "app/assembly/runtime_assembly.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/assembly/economy_assembly.h"
#include "app/assembly/field_assembly.h"
#include "app/assembly/field_parts.h"
#include "game/runtime/delay_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/runtime/sound_manager.h"
#include "platform/audio.h"
#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/booted_engine.h"

namespace {

using catbox::PoolManager;
using nlohmann::json;
using platform::GameObject;

// A component a template part adds; it counts its wake-ups.
class Tracker : public platform::Component {
 public:
  CATBOX_COMPONENT(Tracker)
  void Awake() override { ++awakes; }
  // Set on the template only, so finding it on a pooled object shows that copying carried the
  // component's values along.
  std::string label;
  int awakes = 0;
};

class RuntimeAssemblyTest : public testing_support::BootedEngine {
 protected:
  // The recorder is installed after the engine has booted and removed before it shuts down, so the
  // audio layer never keeps a pointer to audio_ once the fixture is destroyed.
  void SetUp() override {
    BootedEngine::SetUp();
    platform::AudioListener::SetBackend(&audio_);
  }
  void TearDown() override {
    platform::AudioListener::SetBackend(nullptr);
    BootedEngine::TearDown();
  }

  // The pool templates use the field's tags, layers, materials and parts.
  static void Assemble(const json& runtime) {
    // Order matters: physics settings come first, then the parts are registered and the field
    // prepared, and only then are the templates that use them built. The malformed-table test
    // calls this once per case on one engine, so all these steps have to bear repetition.
    platform::Physics::Configure(platform::Physics::LoadSettings("scenes/onPlay/physics.json"));
    platform::SceneBuildScope scope;
    app::RegisterEconomyParts();
    app::RegisterFieldParts();
    app::PrepareField(platform::Resources::LoadAssetJson("scenes/onPlay/field.json"));
    app::AssembleRuntime(runtime);
  }

  platform::RecordingAudio audio_;
};

TEST_F(RuntimeAssemblyTest, ThePlaySceneRuntimeBuildsItsPoolsSoundsAndWaits) {
  const json& runtime = platform::Resources::LoadAssetJson("scenes/onPlay/runtime.json");
  Assemble(runtime);
  RunFrames(1);

  PoolManager* pool = PoolManager::inst;
  ASSERT_NE(pool, nullptr);
  std::vector<std::string> keys;
  for (const json& entry : runtime["pool"]["objects"]) {
    const std::string key = entry["key"];
    keys.push_back(key);
    ASSERT_EQ(pool->items.count(key), 1u) << key;
    // The pool must hold exactly the authored number of copies before anything is taken from it.
    EXPECT_EQ(pool->items.at(key).Count(), entry["poolCnt"].get<std::size_t>()) << key;
  }
  // Besides the order, this guards against an empty table, for which the loop above would check
  // nothing.
  EXPECT_EQ(keys, (std::vector<std::string>{"Coin", "Cat", "FX_Money", "MoneyParticle"}));
  for (const catbox::PoolItem& item : pool->objects)
    EXPECT_FALSE(item.item->activeInHierarchy()) << item.key;

  ASSERT_NE(catbox::SoundManager::inst, nullptr);
  std::vector<std::string> expected;
  // Plays the sounds by key in table order, so the recorded clips should line up with the authored
  // ones index by index.
  for (const json& entry : runtime["sound"]["items"]) {
    catbox::SoundManager::inst->SFX(entry["key"].get<std::string>());
    expected.push_back(entry["clip"]);
  }
  // An assertion, not an expectation, because the next loop indexes played. It also makes an empty
  // sound table fail.
  ASSERT_EQ(audio_.played.size(), 3u);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(audio_.played[i].clip, expected[i]);

  ASSERT_NE(catbox::DelayManager::inst, nullptr);
  EXPECT_EQ(catbox::DelayManager::inst->_dotSeven.seconds, 0.7f);
}

TEST_F(RuntimeAssemblyTest, TemplatePartsGiveCopiesTheirComponentsWhichWakeOnlyWhenTaken) {
  // Must come before Assemble: a template names its parts by string, and a name that isn't
  // registered is a configuration error. The callback receives the object and the values authored
  // under that name.
  app::RegisterTemplatePart("Tracker", [](GameObject& obj, const json& values) {
    obj.AddComponent<Tracker>().label = values.at("label").get<std::string>();
  });
  Assemble(json::parse(R"({
    "pool": { "object": "Pool", "objects": [
      { "key": "Coin", "poolCnt": 2, "item": {
          "name": "Coin", "tag": "Coin", "layer": 3, "scale": [2, 2, 2],
          "parts": { "Tracker": { "label": "coin" } },
          "children": [ { "name": "Body", "position": [0, 1, 0] } ] } } ] },
    "sound": { "object": "Sound", "items": [] },
    "delay": { "object": "Delays" }
  })"));
  RunFrames(1);

  const catbox::PoolItem& entry = PoolManager::inst->objects.at(0);
  // The template itself stays inactive, so its component hasn't woken even after a frame.
  EXPECT_EQ(entry.item->GetComponent<Tracker>()->awakes, 0);
  Tracker* coin = PoolManager::inst->GetPoolItem<Tracker>("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->label, "coin");
  // Taking an item doesn't activate it. The caller can set it up first, and Awake waits for
  // SetActive(true) below.
  EXPECT_EQ(coin->awakes, 0);
  EXPECT_EQ(coin->gameObject().tag, "Coin");
  EXPECT_EQ(coin->gameObject().layer, 3);
  EXPECT_EQ(coin->transform().localScale(), platform::Vec3(2.0f));
  ASSERT_NE(coin->transform().Find("Body"), nullptr);
  EXPECT_EQ(coin->transform().Find("Body")->localPosition(), platform::Vec3(0.0f, 1.0f, 0.0f));

  coin->gameObject().SetActive(true);
  EXPECT_EQ(coin->awakes, 1);
  // Waking the copy leaves the template at 0, so the two have separate components.
  EXPECT_EQ(entry.item->GetComponent<Tracker>()->awakes, 0);
}

TEST_F(RuntimeAssemblyTest, MalformedTablesAreConfigErrorsNamingTheEntry) {
  const json base = json::parse(R"({
    "pool": { "object": "Pool", "objects": [ { "key": "Coin", "poolCnt": 1, "item": { "name": "Coin" } } ] },
    "sound": { "object": "Sound", "items": [ { "key": "Call", "clip": "sfx_call" } ] },
    "delay": { "object": "Delays" }
  })");
  struct Case {
    const char* pointer;
    json value;  // null removes the member
    const char* message;
  };
  // Errors name the entry by its key, and by the template's name where it has one; without a name
  // the message stops at "template". Volume isn't in the base, so that row adds it, and 2 lies
  // outside 0..1.
  const Case cases[] = {
      {"/pool/objects/0/poolCnt", -1,
       "runtime pool \"Coin\": \"poolCnt\" must be a non-negative integer"},
      {"/pool/objects/0/poolCnt", nullptr, "runtime pool \"Coin\": \"poolCnt\" is missing"},
      {"/pool/objects/0/item/parts", json::parse(R"({"Nope": {}})"),
       "runtime pool \"Coin\" template \"Coin\": part \"Nope\" is not known"},
      {"/pool/objects/0/item/name", nullptr, "runtime pool \"Coin\" template: \"name\" is missing"},
      {"/sound/items/0/clip", nullptr, "runtime sound \"Call\": \"clip\" is missing"},
      {"/sound/volume", 2, "runtime sound: \"volume\" must be a number 0..1"},
      {"/delay", nullptr, "runtime data: \"delay\" is missing"},
  };
  for (const Case& c : cases) {
    json runtime = base;
    const json::json_pointer at(c.pointer);
    // A null value erases the member from its parent; other values replace it or add it.
    if (c.value.is_null())
      runtime.at(at.parent_pointer()).erase(at.back());
    else
      runtime[at] = c.value;
    try {
      Assemble(runtime);
      ADD_FAILURE() << c.pointer << " assembled";
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.pointer;
    }
  }
}

}  // namespace
