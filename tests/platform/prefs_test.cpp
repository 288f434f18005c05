/*
 * Exercises the preference store against a real prefs.json in a temporary directory. Tests open
 * the store there, change it through static calls, then compare the file's text with what the
 * getters return, so memory and disk are both checked. A sink captures log output throughout,
 * which lets one test demand silence and the other exactly one error per bad file. The store is
 * shared static state, so the fixture closes it after each test.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::AddSink(&log); }
  // Closing first lets anything logged while closing still reach the sink, which must be
  // unregistered before the fixture destroys it.
  void TearDown() override {
    PlayerPrefs::Close();
    Log::RemoveSink(&log);
  }
  std::string Stored() const { return Files::ReadAllText(dir.File("prefs.json")).value_or(""); }

  TempDir dir;
  CaptureSink log;
};

TEST_F(PrefsTest, ValuesAreWrittenThroughAndReadBack) {
  PlayerPrefs::Open(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("FirstJoinGame"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstJoinGame", 7), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstJoinGame"));

  PlayerPrefs::SetInt("OldVersion_01", 1);
  PlayerPrefs::SetInt("FirstJoinGame", 1);
  PlayerPrefs::SetInt("FirstFever", -3);
  // The store is still open here, so the text proves that each set reaches disk without a Close.
  // Keys come out sorted, not in the order they were set.
  EXPECT_EQ(Stored(),
            "{\n  \"FirstFever\": -3,\n  \"FirstJoinGame\": 1,\n  \"OldVersion_01\": 1\n}\n");

  PlayerPrefs::DeleteKey("FirstFever");
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstJoinGame"));

  PlayerPrefs::Open(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("FirstJoinGame"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("OldVersion_01"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstFever"));
  EXPECT_EQ(PlayerPrefs::All().size(), 2u);

  PlayerPrefs::DeleteAll();
  EXPECT_EQ(nlohmann::json::parse(Stored()), nlohmann::json::object());
  EXPECT_TRUE(log.entries.empty());
}

// Each unreadable store is kept under the next free name, so a second one never replaces the
// first kept copy.
TEST_F(PrefsTest, UnreadableStoresAreEachMovedAsideAndReported) {
  // In order: truncated JSON, an array instead of an object, a string value, a fraction, and a
  // number above the 32-bit int maximum of 2147483647.
  const std::vector<std::string> bad = {"{\"FirstJoinGame\": 1", "[1, 2]",
                                        "{\"FirstJoinGame\": \"yes\"}", "{\"FirstJoinGame\": 1.5}",
                                        "{\"FirstJoinGame\": 9999999999}"};
  for (std::size_t i = 0; i < bad.size(); ++i) {
    // The first copy has no number and the second gets 2, so i = 4 expects prefs.corrupt-5.json.
    const std::string aside =
        i == 0 ? "prefs.corrupt.json" : "prefs.corrupt-" + std::to_string(i + 1) + ".json";
    log.entries.clear();
    dir.Write("prefs.json", bad[i]);
    PlayerPrefs::Open(dir.path());
    EXPECT_TRUE(PlayerPrefs::All().empty()) << bad[i];
    EXPECT_FALSE(Files::Exists(dir.File("prefs.json"))) << bad[i];
    EXPECT_EQ(Files::ReadAllText(dir.File(aside)), bad[i]);
    ASSERT_EQ(log.entries.size(), 1u) << bad[i];
    EXPECT_TRUE(log.Contains(aside, LogType::Error)) << bad[i];

    // The next change starts a fresh store and leaves the moved copy alone.
    PlayerPrefs::SetInt("FirstJoinGame", 1);
    EXPECT_EQ(nlohmann::json::parse(Stored()), nlohmann::json({{"FirstJoinGame", 1}}));
    EXPECT_EQ(Files::ReadAllText(dir.File(aside)), bad[i]);
    PlayerPrefs::Close();
  }
  EXPECT_EQ(Files::ReadAllText(dir.File("prefs.corrupt.json")), bad[0]);
}

}  // namespace
}  // namespace platform
