#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

TEST(Files, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("Load.json");
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "a much longer first version"));
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "short"));
  EXPECT_EQ(Files::ReadAllText(path), std::optional<std::string>("short"));
  EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

TEST(Files, WriteIntoMissingFolderFailsAndCreatesNothing) {
  TempDir dir;
  EXPECT_FALSE(Files::WriteAllTextAtomic(dir.File("missing/Load.json"), "x"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Files, ReadOfMissingFileOrFolderIsNull) {
  TempDir dir;
  EXPECT_EQ(Files::ReadAllText(dir.File("absent")), std::nullopt);
  EXPECT_EQ(Files::ReadAllText(dir.path()), std::nullopt);
  EXPECT_FALSE(Files::Exists(dir.File("absent")));
}

TEST(Files, ReadKeepsBytesOfLargeFiles) {
  TempDir dir;
  std::string text(20000, 'x');
  text[0] = '\0';
  text[19999] = '\n';
  ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File("big"), text));
  EXPECT_EQ(Files::ReadAllText(dir.File("big")), std::optional<std::string>(text));
}

TEST(Files, MoveRenamesAndReportsFailure) {
  TempDir dir;
  dir.Write("a", "content");
  EXPECT_TRUE(Files::Move(dir.File("a"), dir.File("b")));
  EXPECT_FALSE(Files::Exists(dir.File("a")));
  EXPECT_EQ(Files::ReadAllText(dir.File("b")), std::optional<std::string>("content"));
  EXPECT_FALSE(Files::Move(dir.File("a"), dir.File("c")));
}

TEST(Files, CombineJoinsWithOneSlash) {
  EXPECT_EQ(Files::Combine("data", "Load.json"), "data/Load.json");
  EXPECT_EQ(Files::Combine("data/", "Load.json"), "data/Load.json");
  EXPECT_EQ(Files::Combine("", "Load.json"), "Load.json");
}

TEST(Files, SetPersistentDataPathCreatesTheFolder) {
  TempDir dir;
  const std::string data = dir.File("nested/data");
  Files::SetPersistentDataPath(data);
  EXPECT_EQ(Files::persistentDataPath(), data);
  EXPECT_TRUE(std::filesystem::is_directory(data));
}

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Files, DefaultDataPathFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  for (const Case c : {Case{"/xdg", "/home/u", "/xdg/catbox"},
                       Case{nullptr, "/home/u", "/home/u/.local/share/catbox"},
                       Case{"relative", "/home/u", "/home/u/.local/share/catbox"}}) {
    Environment env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(Files::DefaultDataPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace platform
