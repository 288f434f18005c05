#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "support/folder_names.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::FolderNames;
using testing_support::TempDir;

// While it lives, no file can be opened: the descriptor limit is at the lowest free descriptor.
class NoFreeDescriptors {
 public:
  NoFreeDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowest = ::dup(0);
    ::close(lowest);
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(lowest);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  NoFreeDescriptors(const NoFreeDescriptors&) = delete;
  NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

 private:
  rlimit saved_{};
};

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

// Both stores of the data folder, the game's preferences and the shared preferences that hold the
// consent string, meet a file they cannot open now (too many open files): it is reported as
// that, nothing is set aside, and later changes stay in memory instead of writing over it.
TEST_F(PrefsTest, AStoreThatCannotBeOpenedNowIsNeitherSetAsideNorWrittenOver) {
  struct Store {
    const char* file;
    std::function<void()> read;    // the first use, which reads the file
    std::function<void()> change;  // a later change
  };
  auto& shared = sandbox::AndroidBridgeSandbox::Instance().sharedPreferences();
  const std::vector<Store> stores = {
      {"prefs.json", [&] { PlayerPrefs::Open(dir.path()); },
       [] { PlayerPrefs::SetInt("FirstJoinGame", 0); }},
      {"android_shared_prefs.json", [&] { shared.Find("IABTCF_TCString"); },
       [&] { shared.PutInt("IABTCF_gdprApplies", 0); }},
  };
  Files::SetPersistentDataPath(dir.path());
  for (const Store& store : stores) {
    SCOPED_TRACE(store.file);
    const std::string text = R"({"FirstJoinGame": 1, "IABTCF_TCString": "CPabc"})";
    dir.Write(store.file, text);
    shared.Forget();
    // A line logged before the starved read: the sanitisers' first check of a log sink needs a
    // descriptor of its own, which it would not get.
    Log::Warning("before the read");
    log.entries.clear();
    {
      NoFreeDescriptors starved;
      store.read();
    }
    store.change();
    EXPECT_EQ(dir.Read(store.file), text);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{store.file});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("Too many open files", LogType::Error));
    EXPECT_TRUE(log.Contains("in memory only", LogType::Error));
    std::filesystem::remove(dir.File(store.file));
    PlayerPrefs::Close();
  }
  shared.Forget();
}

// Each unusable shared preferences file is kept under a name of its own, never over an earlier
// kept copy; a readable one after them is used.
TEST_F(PrefsTest, EachUnusableSharedPreferencesFileIsKeptUnderItsOwnName) {
  auto& shared = sandbox::AndroidBridgeSandbox::Instance().sharedPreferences();
  Files::SetPersistentDataPath(dir.path());
  const std::vector<std::string> bad = {"{\"IABTCF_TCString\": ", "[\"second damage\"]"};
  for (const std::string& text : bad) {
    dir.Write("android_shared_prefs.json", text);
    shared.Forget();
    EXPECT_FALSE(shared.Find("IABTCF_TCString").has_value());
  }
  EXPECT_EQ(dir.Read("android_shared_prefs.corrupt.json"), bad[0]);
  EXPECT_EQ(dir.Read("android_shared_prefs.corrupt-2.json"), bad[1]);
  dir.Write("android_shared_prefs.json", R"({"IABTCF_TCString": "CPabc"})");
  shared.Forget();
  const auto value = shared.Find("IABTCF_TCString");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(std::get<std::string>(*value), "CPabc");
  shared.Forget();
}

}  // namespace
}  // namespace platform
