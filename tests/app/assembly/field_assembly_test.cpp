// Broken field and park data: each mistake stops the build with one configuration error that
// names the file's part and the item.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/assembly/play_scene.h"
#include "platform/config_error.h"
#include "support/booted_engine.h"

namespace {

using nlohmann::json;

// One deliberate mistake in otherwise authored data: the value is written at the pointer in the
// chosen file, and the resulting error must contain the named text.
struct BrokenField {
  const char* name;
  const char* file;     // "field" or "runtime"
  const char* pointer;  // the member to change
  json value;
  const char* named;  // what the error must mention
};

// GoogleTest finds this by argument lookup when it prints a parameter, so a failure shows the case
// name.
void PrintTo(const BrokenField& c, std::ostream* os) { *os << c.name; }

class BrokenFieldTest : public testing_support::BootedEngine,
                        public ::testing::WithParamInterface<BrokenField> {};

TEST_P(BrokenFieldTest, NamesTheFileAndTheItem) {
  // Each case loads its own data, so an edit can't carry over into the next one.
  app::PlaySceneData data = app::LoadPlaySceneData();
  json& file = std::string(GetParam().file) == "field" ? data.field : data.runtime;
  // Indexing with a JSON pointer adds a missing object member instead of throwing, so a misspelt
  // path would show up as "no configuration error".
  file[json::json_pointer(GetParam().pointer)] = GetParam().value;
  try {
    app::AssemblePlayScene(data);
    ADD_FAILURE() << "no configuration error";
  } catch (const platform::ConfigError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(GetParam().named), std::string::npos) << what;
    // The message must stay on a single line.
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
}

// The values are well-formed JSON of a plausible type; they fail only against the rest of the
// data. An agent radius of 5.0, for instance, leaves no walkable navigation mesh, and one box
// position is too few. The last argument turns the case name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Data, BrokenFieldTest,
    ::testing::Values(
        BrokenField{"MissingReference", "field", "/park/selectCat", "Nowhere", "Nowhere"},
        BrokenField{"MissingBoxCat", "field", "/boxs/box/parts/box/cats/2", "Cat9", "Cat9"},
        BrokenField{"ClipOfAMissingNode", "field", "/boxs/box/children/7/animator/controller",
                    "animation/fever.json", "node \"Paw\""},
        BrokenField{"UnknownLayer", "runtime", "/pool/objects/0/item/layer", "Coins",
                    "layer \"Coins\""},
        BrokenField{"UnknownTag", "field", "/park/node/children/4/children/0/tag", "Finsh",
                    "tag \"Finsh\""},
        BrokenField{"UnknownMaterial", "field", "/ground/children/0/mesh/material", "Mud",
                    "material \"Mud\""},
        BrokenField{"NoWalkableMesh", "field", "/park/navigation/agentRadius", 5.0,
                    "field park navigation"},
        BrokenField{"TooFewBoxes", "field", "/boxs/positions",
                    json::array({json::array({0, 0, 0})}), "a box for each"}),
    [](const ::testing::TestParamInfo<BrokenField>& c) { return std::string(c.param.name); });

}  // namespace
