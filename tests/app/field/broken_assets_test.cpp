// Broken field assets through the executable: a missing or malformed clip or state machine, a
// member of the wrong kind in one of them, walkable geometry that names nothing, a navigation
// setting, a box value of the wrong kind or a child capacity out of range. Each stops the run
// with exit status 3 and one configuration-error line that names the file and the member, before
// anything is printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/catbox_process.h"

namespace catbox_test {
namespace {

using nlohmann::json;

struct BrokenAsset {
  const char* name;
  const char* file;
  const char* pointer;        // the member to replace; null: `value` is the whole file's text
  std::optional<json> value;  // none: the file is removed
  const char* fileNamed;      // the file the message must name
  const char* memberNamed;    // the member the message must name
};

void PrintTo(const BrokenAsset& c, std::ostream* os) { *os << c.name; }

class BrokenFieldAssets : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(BrokenFieldAssets, StopWithOneMessageNamingTheFileAndTheMember) {
  const BrokenAsset& c = GetParam();
  TempDir dir;
  const std::string assets = dir.File("assets");
  std::filesystem::copy(CATBOX_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const std::string target = assets + "/" + c.file;
  if (!c.value) {
    std::filesystem::remove(target);
  } else if (!c.pointer) {
    std::ofstream(target, std::ios::trunc) << c.value->get<std::string>();
  } else {
    json data = json::parse(ReadFile(target));
    data[json::json_pointer(c.pointer)] = *c.value;
    std::ofstream(target, std::ios::trunc) << data.dump();
  }
  const std::string script = dir.Write("s.txt", "start\ntap\nwait 1\ndump field\n");
  RunResult r = RunCatbox(
      {"--headless", "--data-dir", dir.File("data"), "--assets", assets, "--script", script});
  EXPECT_EQ(r.status, 3) << r.err;
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("catbox: configuration error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.fileNamed), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.memberNamed), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFieldAssets,
    ::testing::Values(
        BrokenAsset{"MissingClip", "animation/cat_grab.json", nullptr, std::nullopt,
                    "animation/cat_grab.json", "cat_grab.json"},
        BrokenAsset{"MalformedClip", "animation/box_bump.json", nullptr, json("{ \"curves\": ["),
                    "animation/box_bump.json", "box_bump.json"},
        BrokenAsset{"ClipWithoutKeys", "animation/box_open.json", "/curves/0/keys", json("soon"),
                    "animation/box_open.json", "key"},
        BrokenAsset{"MissingStateMachine", "animation/fever.json", nullptr, std::nullopt,
                    "animation/fever.json", "fever.json"},
        BrokenAsset{"MalformedStateMachine", "animation/cat.json", nullptr, json("[1, 2"),
                    "animation/cat.json", "cat.json"},
        BrokenAsset{"StateLoopNotAFlag", "animation/cat.json", "/states/0/loop", json("yes"),
                    "animation/cat.json", "\"loop\""},
        BrokenAsset{"StateSpeedNotANumber", "animation/box.json", "/states/0/speed", json("fast"),
                    "animation/box.json", "\"speed\""},
        BrokenAsset{"WalkableNodeMissing", "scenes/onPlay/field.json", "/park/walkable/0",
                    json("Pond"), "scenes/onPlay/field.json", "\"Pond\""},
        BrokenAsset{"NavSettingNotANumber", "scenes/onPlay/field.json", "/park/navigation/cellSize",
                    json("fine"), "scenes/onPlay/field.json", "\"cellSize\""},
        BrokenAsset{"BoxDelayNotANumber", "scenes/onPlay/field.json", "/boxs/box/parts/box/delay",
                    json("soon"), "scenes/onPlay/field.json", "\"delay\""},
        BrokenAsset{"ChildCapacityNegative", "scenes/onPlay/field.json", "/pointers/childCapacity",
                    json(-1), "scenes/onPlay/field.json", "childCapacity"}),
    [](const ::testing::TestParamInfo<BrokenAsset>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace catbox_test
