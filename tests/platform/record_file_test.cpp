#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/time.h"
#include "support/fault_files.h"
#include "support/folder_names.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::Fail;
using testing_support::Fault;
using testing_support::FaultFiles;
using testing_support::FileCall;
using testing_support::FileCallInfo;
using testing_support::FolderNames;
using testing_support::Kill;
using testing_support::ShortWrite;
using testing_support::TempDir;

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Json(std::size_t size, char fill) {
  // {"v":"xxx..."} of exactly `size` bytes.
  return "{\"v\":\"" + std::string(size - 8, fill) + "\"}";
}

TEST(RecordFile, GrowsAndShrinksInPlaceWithinAPageAndReplacesBeyondIt) {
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
      {Json(300, 'c'), false, 300},   // longer: into the room reserved for it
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
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Load.json"});

  // A new writer picks up the existing file's length and writes in place.
  record.Close();
  RecordFile again(path);
  const ino_t before = Inode(path);
  ASSERT_TRUE(again.Write("{}"));
  EXPECT_EQ(Inode(path), before);
  EXPECT_EQ(Files::ReadAllText(path).value().size(), 4000u);
}

TEST(RecordFile, WriteThatCannotOpenFails) {
  TempDir dir;
  FaultFiles faults;
  faults.Inject(
      [](const FileCallInfo& c) { return c.call == FileCall::kOpen ? Fail(EACCES) : Fault{}; });
  RecordFile record(dir.File("Load.json"));
  EXPECT_FALSE(record.Write("{}"));
  EXPECT_FALSE(Files::Exists(dir.File("Load.json")));
}

// The disk takes only part of an in-place write, at every offset of the record: retried, the
// rest goes out; refused for good (a full disk, over quota), the part that went out is put back,
// so the file holds the previous record whole; and once the disk has room again the next write
// lands.
TEST(RecordFile, APartlyRefusedWriteAtAnyOffsetLeavesAWholeRecord) {
  const std::string before = Json(120, 'o');
  const std::string after = Json(100, 'n');
  for (const int error : {0, ENOSPC, EDQUOT}) {
    for (std::size_t offset = 0; offset < before.size(); ++offset) {
      SCOPED_TRACE("error " + std::to_string(error) + ", offset " + std::to_string(offset));
      TempDir dir;
      const std::string path = dir.File("Load.json");
      RecordFile record(path);
      ASSERT_TRUE(record.Write(before));
      FaultFiles faults;
      int pwrites = 0;
      faults.Inject([&](const FileCallInfo& c) -> Fault {
        if (c.call == FileCall::kWrite) return error == 0 ? Fault{} : Fail(error);
        if (c.call != FileCall::kPwrite) return {};
        const int n = pwrites++;
        if (error == 0) return n == 0 ? ShortWrite(offset) : Fault{};
        // A full disk takes the first bytes, then refuses the rest; a rewrite of bytes already
        // in place needs no room and goes through.
        if (n == 0) return Fail(error, offset);
        return n == 1 && offset > 0 ? Fail(error) : Fault{};
      });
      EXPECT_EQ(record.Write(after), error == 0);
      const nlohmann::json held = nlohmann::json::parse(Files::ReadAllText(path).value());
      EXPECT_EQ(held, nlohmann::json::parse(error == 0 ? after : before));
      EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Load.json"});

      faults.Inject(nullptr);
      ASSERT_TRUE(record.Write(after));
      EXPECT_EQ(nlohmann::json::parse(Files::ReadAllText(path).value()),
                nlohmann::json::parse(after));
    }
  }
}

// A kill at each file call of a save, in the in-place path (a shorter record, or a longer one
// within the page) and the replacing path (one beyond the page, through a temporary file and a
// rename), leaves one whole record.
TEST(RecordFile, KilledAtEveryCallOfASaveLeavesAWholeRecord) {
  const std::string shortRecord = Json(60, 's');
  const std::string longRecord = Json(900, 'l');
  const std::string hugeRecord = Json(5000, 'h');
  struct Path {
    const char* name;
    std::string from, to;
  };
  for (const Path& p : {Path{"in place", longRecord, shortRecord},
                        Path{"growing in place", shortRecord, longRecord},
                        Path{"growing", shortRecord, hugeRecord}}) {
    TempDir dir;
    const std::string path = dir.File("Load.json");
    // The calls of one save, counted on a run that is not killed.
    long calls = 0;
    {
      ASSERT_TRUE(Files::WriteAllTextAtomic(path, p.from));
      FaultFiles count;
      RecordFile record(path);
      ASSERT_TRUE(record.Write(p.from));
      const long opened = count.calls();
      ASSERT_TRUE(record.Write(p.to));
      calls = count.calls() - opened;
    }
    ASSERT_GT(calls, std::string(p.name) == "growing" ? 3 : 0) << p.name;
    for (long kill = 0; kill <= calls; ++kill) {
      SCOPED_TRACE(std::string(p.name) + ", killed at call " + std::to_string(kill));
      ASSERT_TRUE(Files::WriteAllTextAtomic(path, p.from));
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FaultFiles faults;
        RecordFile record(path);
        record.Write(p.from);
        const long start = faults.calls();
        faults.Inject(
            [&](const FileCallInfo& c) { return c.index == start + kill ? Kill() : Fault{}; });
        record.Write(p.to);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_EQ(WIFSIGNALED(status), kill < calls);
      const nlohmann::json held =
          nlohmann::json::parse(Files::ReadAllText(path).value_or(""), nullptr, false);
      ASSERT_FALSE(held.is_discarded());
      EXPECT_TRUE(held == nlohmann::json::parse(p.from) || held == nlohmann::json::parse(p.to));
      if (kill == calls) {
        EXPECT_EQ(held, nlohmann::json::parse(p.to));
      }
    }
  }
}

// The disk is full: a record that grows within its page still lands, in place, whatever else
// the disk refuses; a growing write the disk takes only part of leaves the previous record whole
// at its own length.
TEST(RecordFile, ARecordThatGrowsWithinItsPageIsWrittenOnAFullDisk) {
  const std::string before = Json(300, 'o');
  const std::string after = Json(400, 'n');
  // How much of the growing write the disk takes before it refuses the rest; all of it: no fault.
  for (const std::size_t taken :
       {std::size_t{400}, std::size_t{0}, std::size_t{120}, std::size_t{350}}) {
    SCOPED_TRACE("disk takes " + std::to_string(taken));
    TempDir dir;
    const std::string path = dir.File("Load.json");
    RecordFile record(path);
    ASSERT_TRUE(record.Write(before));
    const ino_t inode = Inode(path);
    FaultFiles faults;
    int pwrites = 0;
    faults.Inject([&](const FileCallInfo& c) -> Fault {
      if (c.call == FileCall::kWrite || c.call == FileCall::kFallocate) return Fail(ENOSPC);
      if (c.call != FileCall::kPwrite || taken == after.size()) return {};
      // Bytes already in place need no room: putting them back goes through.
      const int n = pwrites++;
      if (n == 0) return Fail(ENOSPC, taken);
      return n == 1 && taken > 0 ? Fail(ENOSPC) : Fault{};
    });
    const bool landed = taken == after.size();
    EXPECT_EQ(record.Write(after), landed);
    EXPECT_EQ(dir.Read("Load.json"), landed ? after : before);
    EXPECT_EQ(Inode(path), inode);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Load.json"});
  }
}

// A record linked elsewhere (a synced folder) stays linked when it is replaced: the file it
// points to takes the record, and a link to a file not made yet makes it there.
TEST(RecordFile, ALinkedRecordStaysLinked) {
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made ? "target exists" : "target not made yet");
    TempDir dir;
    TempDir elsewhere;
    const std::string target = elsewhere.File("Load.json");
    if (made) elsewhere.Write("Load.json", Json(40, 'a'));
    ASSERT_EQ(::symlink(target.c_str(), dir.File("Load.json").c_str()), 0);
    RecordFile record(dir.File("Load.json"));
    ASSERT_TRUE(record.Write(Json(5000, 'b')));  // beyond a page: replaced
    ASSERT_TRUE(record.Write(Json(30, 'c')));    // in place
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File("Load.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(nlohmann::json::parse(elsewhere.Read("Load.json")),
              nlohmann::json::parse(Json(30, 'c')));
    EXPECT_EQ(FolderNames(elsewhere.path()), std::vector<std::string>{"Load.json"});
  }
}

// Someone else deletes, replaces or rewrites the file, or deletes its folder, while it is kept
// open: the first write a second later notices and the record goes to the path again.
TEST(RecordFile, AFileDeletedOrReplacedUnderTheWriterIsWrittenAgain) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> act;
  };
  const std::vector<Case> cases = {
      {"deleted", [](const TempDir& d) { std::filesystem::remove(d.File("data/Load.json")); }},
      {"folder deleted", [](const TempDir& d) { std::filesystem::remove_all(d.File("data")); }},
      {"renamed over",
       [](const TempDir& d) {
         d.Write("data/synced.json", R"({"from": "the cloud"})");
         std::filesystem::rename(d.File("data/synced.json"), d.File("data/Load.json"));
       }},
      {"rewritten longer", [](const TempDir& d) { d.Write("data/Load.json", Json(300, 'x')); }},
      {"moved away, another put in its place",
       [](const TempDir& d) {
         std::filesystem::rename(d.File("data/Load.json"), d.File("data/Load.old.json"));
         d.Write("data/Load.json", R"({"from": "elsewhere"})");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("data/Load.json", "");
    RecordFile record(path);
    ASSERT_TRUE(record.Write(Json(200, 'a')));
    ASSERT_TRUE(record.Write(Json(150, 'b')));
    c.act(dir);
    Engine::RunFrame(1.0);  // looked at once a second of the real-time clock
    ASSERT_TRUE(record.Write(Json(150, 'c')));
    EXPECT_EQ(nlohmann::json::parse(Files::ReadAllText(path).value_or("")),
              nlohmann::json::parse(Json(150, 'c')));
    if (Files::Exists(dir.File("data/Load.old.json"))) {
      EXPECT_EQ(nlohmann::json::parse(dir.Read("data/Load.old.json")),
                nlohmann::json::parse(Json(150, 'b')));
    }
  }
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
