/*
 * Checks resource lookup, typed loading, caching and error reporting against a small tree of files
 * written to a temporary folder. Resource paths are relative to the resources folder and carry no
 * extension, while LoadAssetJson takes a path from the root with its extension. Loaded assets stay
 * in a static cache until ClearCache, so repeated loads share one object.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/config_error.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// A minimal asset type. kAssetType is matched against the "type" text in the JSON, and FromJson
// fills in the fields; it leaves name alone, yet the loaded asset is called "2", after the last
// part of its path.
struct Stage : Asset {
  static constexpr const char* kAssetType = "Stage";
  static std::shared_ptr<Stage> FromJson(const nlohmann::json& j) {
    auto s = std::make_shared<Stage>();
    s->boxes = j.value("boxes", 0);
    return s;
  }
  int boxes = 0;
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("resources/Stages.json", R"({"type": "Stage", "boxes": 9})");
    dir.Write("resources/Stages/2.json", R"({"type": "Stage", "boxes": 2})");
    dir.Write("resources/Stages/10.json", R"({"type": "Stage", "boxes": 10})");
    dir.Write("resources/Stages/Extra/1.json", R"({"type": "Stage", "boxes": 1})");
    dir.Write("resources/Stages/Video.json", R"({"type": "VideoList"})");
    dir.Write("resources/Stages/Typeless.json", R"({"type": 5, "boxes": 3})");
    dir.Write("resources/Stages/readme.txt", "not a resource");
    dir.Write("resources/ZelkitSettings.json", R"({"type": "ZelkitSettings"})");
    dir.Write("resources/Broken.json", R"({"type": "Stage", )");
    dir.Write("scenes/onPlay.json", R"({"objects": []})");
    // The stray comma is on the second line, so the error can be checked for its line number.
    dir.Write("scenes/bad.json", "{\n  \"objects\": [,]\n}");
    // 1E777 is valid JSON syntax but far above the largest double, about 1.8e308.
    dir.Write("scenes/huge.json", R"({"scale": 1E777})");
    Resources::SetRoot(dir.path());
  }
  // The cache outlives the fixture while the folder does not. Without this, the next test could be
  // served assets from the previous tree.
  void TearDown() override { Resources::ClearCache(); }

  TempDir dir;
};

TEST_F(ResourcesTest, ListPathsHoldsTheFileAndTheFolderSorted) {
  // The order is that of text, not of numbers, so "10" comes before "2". Subfolders are included.
  EXPECT_EQ(Resources::ListPaths("Stages"),
            (std::vector<std::string>{"Stages", "Stages/10", "Stages/2", "Stages/Extra/1",
                                      "Stages/Typeless", "Stages/Video"}));
  EXPECT_EQ(Resources::ListPaths("Stages/2"), (std::vector<std::string>{"Stages/2"}));
  EXPECT_TRUE(Resources::ListPaths("Nothing").empty());
  // An empty path lists the whole resources tree: the eight JSON files, without readme.txt or the
  // scenes.
  EXPECT_EQ(Resources::ListPaths("").size(), 8u);
}

TEST_F(ResourcesTest, LoadFiltersByTypeAndSharesTheAsset) {
  const auto two = Resources::Load<Stage>("Stages/2");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->boxes, 2);
  EXPECT_EQ(two->name, "2");
  EXPECT_EQ(Resources::Load<Stage>("Stages/2"), two);
  EXPECT_EQ(Resources::Load<Stage>("Stages/Video"), nullptr);
  EXPECT_EQ(Resources::Load<Stage>("Stages/Typeless"), nullptr);  // a "type" that is no text
  EXPECT_EQ(Resources::Load<Stage>("Stages/Missing"), nullptr);

  std::vector<int> boxes;
  for (const auto& s : Resources::LoadAll<Stage>("Stages")) boxes.push_back(s->boxes);
  // The order is that of ListPaths; Video and Typeless are skipped rather than reported.
  EXPECT_EQ(boxes, (std::vector<int>{9, 10, 2, 1}));

  Resources::ClearCache();
  // The old asset is still held by two, so its address cannot be reused and a different pointer
  // proves a fresh load.
  EXPECT_NE(Resources::Load<Stage>("Stages/2"), two);
}

TEST_F(ResourcesTest, BadFilesAreConfigErrorsNamingTheFile) {
  struct Case {
    std::function<void()> load;
    std::vector<std::string> inMessage;
  };
  const std::vector<Case> cases = {
      {[] { Resources::LoadJson("Broken"); }, {"Broken.json"}},
      {[] { Resources::LoadAll<Stage>(""); }, {"Broken.json"}},
      {[] { Resources::LoadAssetJson("scenes/missing.json"); }, {"scenes/missing.json"}},
      {[] { Resources::LoadAssetJson("scenes/bad.json"); }, {"scenes/bad.json", "line 2"}},
      {[] { Resources::LoadAssetJson("scenes/huge.json"); }, {"scenes/huge.json", "overflow"}},
  };
  for (const Case& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << "no error for " << c.inMessage[0];
    } catch (const ConfigError& e) {
      for (const std::string& part : c.inMessage)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
  // A missing resource gives null, unlike a missing file asked of LoadAssetJson, which throws.
  EXPECT_EQ(Resources::LoadJson("Missing"), nullptr);
  EXPECT_EQ((*Resources::LoadJson("ZelkitSettings"))["type"], "ZelkitSettings");
  EXPECT_EQ(&Resources::LoadAssetJson("scenes/onPlay.json"),
            &Resources::LoadAssetJson("scenes/onPlay.json"));
}

}  // namespace
}  // namespace platform
