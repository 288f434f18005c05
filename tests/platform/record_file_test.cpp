#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/random.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Json(std::size_t size, char fill) {
  // {"v":"xxx..."} of exactly `size` bytes.
  return "{\"v\":\"" + std::string(size - 8, fill) + "\"}";
}

TEST(RecordFile, ShrinksInPlaceAndReplacesWhenGrowingOrBeyondAPage) {
  TempDir dir;
  const std::string path = dir.File("Load.json");
  struct Step {
    std::string text;
    bool replaced;  // went through a new file and a rename
    std::size_t fileSize;
  };
  const std::vector<Step> steps = {
      {Json(40, 'a'), true, 40},      // no file yet
      {"{}", false, 40},              // shorter: padded in place
      {Json(40, 'b'), false, 40},     // same length: in place, no padding
      {Json(300, 'c'), true, 300},    // longer
      {Json(5000, 'd'), true, 5000},  // beyond a page
      {Json(4000, 'e'), true, 4000},  // file still beyond a page
      {Json(10, 'f'), false, 4000},   // back within a page
  };
  RecordFile record(path);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const ino_t before = Inode(path);
    ASSERT_TRUE(record.Write(s.text)) << "step " << i;
    const std::string content = Files::ReadAllText(path).value();
    ASSERT_EQ(content.size(), s.fileSize) << "step " << i;
    EXPECT_EQ(content.substr(0, s.text.size()), s.text) << "step " << i;
    const std::string padding = content.substr(s.text.size());
    if (!padding.empty()) {
      EXPECT_EQ(padding.back(), '\n') << "step " << i;
      EXPECT_EQ(padding.find_first_not_of(' '), padding.size() - 1) << "step " << i;
    }
    EXPECT_EQ(nlohmann::json::parse(content), nlohmann::json::parse(s.text)) << "step " << i;
    EXPECT_EQ(Inode(path) != before, s.replaced) << "step " << i;
  }
  EXPECT_FALSE(Files::Exists(path + ".tmp"));

  // A new writer picks up the existing file's length and writes in place.
  record.Close();
  RecordFile again(path);
  const ino_t before = Inode(path);
  ASSERT_TRUE(again.Write("{}"));
  EXPECT_EQ(Inode(path), before);
  EXPECT_EQ(Files::ReadAllText(path).value().size(), 4000u);
}

TEST(RecordFile, WriteIntoMissingFolderFails) {
  TempDir dir;
  RecordFile record(dir.File("missing/Load.json"));
  EXPECT_FALSE(record.Write("{}"));
}

// A process killed at any moment while saving leaves one whole record, never a mix or an empty
// file: the child saves two records of different lengths in turn until the parent kills it.
TEST(RecordFile, KilledWriterLeavesAWholeRecord) {
  TempDir dir;
  const std::string path = dir.File("Load.json");
  const std::string shortRecord = R"({"money": 1250, "stage": 2, "cats": [1, 2]})";
  const std::string longRecord = "{\"money\": 987654321, \"note\": \"" + std::string(900, 'z') +
                                 "\", \"stage\": 5, \"cats\": [3, 1, 4, 1, 5]}";
  const nlohmann::json expected[] = {nlohmann::json::parse(shortRecord),
                                     nlohmann::json::parse(longRecord)};
  Random::InitState(2024);
  for (int round = 0; round < 200; ++round) {
    // Start from either record, so that the first save of a round sometimes grows the file.
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, round % 2 ? longRecord : shortRecord));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      RecordFile record(path);
      for (unsigned long n = 0;; ++n) {
        record.Write(n % 2 ? shortRecord : longRecord);
        if (n == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(Random::Range(0, 2000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string content = Files::ReadAllText(path).value_or("");
    const nlohmann::json parsed = nlohmann::json::parse(content, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << "round " << round << ": '" << content << "'";
    ASSERT_TRUE(parsed == expected[0] || parsed == expected[1]) << "round " << round;
  }
}

}  // namespace
}  // namespace platform
