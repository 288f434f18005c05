/*
 * Runs the file helpers against real files in fresh temporary folders and checks both what a call
 * returns and what it leaves on disk. Most cases go straight to the file system; the planted-link
 * case routes the writers through FaultFiles, whose callback acts just before a file is opened.
 * The data folder lock, the persistent data path and the environment variables belong to the whole
 * process rather than to one test, so the cases that change them depend on the order of their
 * calls.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fault_files.h"
#include "support/folder_names.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::Fault;
using testing_support::FaultFiles;
using testing_support::FileCall;
using testing_support::FileCallInfo;
using testing_support::FolderNames;
using testing_support::TempDir;

TEST(Files, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("Load.json");
  // The longer text goes first so that leftovers would show: writing "short" over it in place
  // without truncating would read back as "shorth longer first version".
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "a much longer first version"));
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "short"));
  EXPECT_EQ(Files::ReadAllText(path), std::optional<std::string>("short"));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Load.json"});
}

// Someone plants a link to a file elsewhere under the temporary name a writer is about to use,
// the moment before it opens it: every writer of the data folder makes another name instead,
// and the file elsewhere stays as it was.
TEST(Files, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
  struct Writer {
    const char* name;
    // Each entry makes its writer, writes once and destroys it before returning, so no writer
    // outlives the fault hook of its round.
    std::function<bool(const std::string&, const std::string&)> write;  // path, text
  };
  const std::vector<Writer> writers = {
      {"whole-file write",
       [](const std::string& p, const std::string& t) { return Files::WriteAllTextAtomic(p, t); }},
      {"record",
       [](const std::string& p, const std::string& t) {
         RecordFile record(p);
         return record.Write(t);
       }},
      {"checkpoint",
       [](const std::string& p, const std::string& t) {
         CheckpointFile checkpoint(p);
         // Write reports the result of the copy before this one, so only Wait tells whether this
         // text reached the disk.
         return checkpoint.Write(t) && checkpoint.Wait();
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    TempDir elsewhere;
    const std::string outside = elsewhere.Write("precious.txt", "keep me");
    FaultFiles faults;
    int planted = 0;
    faults.Inject([&](const FileCallInfo& c) {
      // Only the first three opens of a temporary name meet a link. With no such bound every new
      // name would be taken as well, and no writer could ever finish.
      if (c.call == FileCall::kOpen && c.path.find(".tmp") != std::string::npos && planted < 3) {
        ++planted;
        EXPECT_EQ(::symlink(outside.c_str(), c.path.c_str()), 0);
      }
      return Fault{};
    });
    ASSERT_TRUE(w.write(dir.File("Load.json"), "{\"money\": 7}"));
    // Shows that the writer did go through a temporary name; without this, a writer that never
    // opened one would pass untested.
    EXPECT_GT(planted, 0);
    EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
    EXPECT_EQ(dir.Read("Load.json"), "{\"money\": 7}");
    struct stat st {};
    // lstat does not follow links. A writer that renamed the planted link into place could still
    // read back the right text, but the result would be a link and not a regular file.
    ASSERT_EQ(::lstat(dir.File("Load.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
  }
}

// One process per folder: a second holder is refused while the first holds it; taking the held
// folder again (a relaunch in the same process) is fine; and taking it clears what dead writers
// left, links planted under temporary names included, never what they point to.
TEST(Files, ADataFolderIsTakenByOneHolderAndClearedOfStaleTemporaries) {
  TempDir dir;
  TempDir elsewhere;
  const std::string outside = elsewhere.Write("precious.txt", "keep me");
  ASSERT_EQ(::symlink(outside.c_str(), dir.File("Load.json.tmp").c_str()), 0);
  // The two names ending in "tmp-41-7" and "tmp-41-8" are cleared later, while "notes.tmp-draft"
  // has to stay: containing ".tmp-" is not enough to make a file a stale temporary.
  dir.Write("prefs.json.tmp-41-7", "{");
  dir.Write("Load.checkpoint.json.tmp-41-8", "{");
  dir.Write("notes.tmp-draft", "mine");
  dir.Write("Load.json", "{}");

  // An flock lock belongs to the open file description, not to the process, so this separate open
  // conflicts with LockDataFolder just as another process would. Closing it releases the lock.
  const int other = ::open(dir.File("catbox.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  std::string why;
  EXPECT_EQ(Files::LockDataFolder(dir.path(), why), Files::FolderLock::kInUse);
  EXPECT_EQ(why, "the data folder " + dir.path() + " is in use by another catbox process");
  EXPECT_TRUE(Files::Exists(dir.File("prefs.json.tmp-41-7")));  // not the taker's to clear

  ::close(other);
  EXPECT_EQ(Files::LockDataFolder(dir.path(), why), Files::FolderLock::kTaken);
  EXPECT_EQ(Files::LockDataFolder(dir.path(), why), Files::FolderLock::kTaken);
  EXPECT_EQ(FolderNames(dir.path()),
            (std::vector<std::string>{"Load.json", "catbox.lock", "notes.tmp-draft"}));
  EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");

  // Held now: another open of the lock file cannot take it.
  const int again = ::open(dir.File("catbox.lock").c_str(), O_RDWR | O_CLOEXEC);
  // Opened without O_CREAT, so this also fails if the clearing removed the lock file.
  ASSERT_GE(again, 0);
  EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
  ::close(again);
  // Another folder lets this one go.
  TempDir next;
  EXPECT_EQ(Files::LockDataFolder(next.path(), why), Files::FolderLock::kTaken);
}

TEST(Files, WriteIntoMissingFolderFailsAndCreatesNothing) {
  TempDir dir;
  EXPECT_FALSE(Files::WriteAllTextAtomic(dir.File("missing/Load.json"), "x"));
  // An empty folder rules out both a stray temporary and a "missing" folder created on the way.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Files, ReadOfMissingFileOrFolderIsNull) {
  TempDir dir;
  EXPECT_EQ(Files::ReadAllText(dir.File("absent")), std::nullopt);
  // A folder can be opened for reading on Linux, but reading from it fails; that has to come back
  // as null and not as empty text.
  EXPECT_EQ(Files::ReadAllText(dir.path()), std::nullopt);
  EXPECT_FALSE(Files::Exists(dir.File("absent")));
}

TEST(Files, ReadKeepsBytesOfLargeFiles) {
  TempDir dir;
  std::string text(20000, 'x');
  // A zero byte at the start would cut the text to nothing if it were handled as a C string, and a
  // line-based read could drop the newline at the end.
  text[0] = '\0';
  text[19999] = '\n';
  ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File("big"), text));
  EXPECT_EQ(Files::ReadAllText(dir.File("big")), std::optional<std::string>(text));
}

TEST(Files, BoundedReadTakesRegularFilesUpToTheLimit) {
  TempDir dir;
  const std::string exact = dir.Write("exact", std::string(100, 'a'));
  // The limit is inclusive: 100 bytes pass with a limit of 100, and 101 are refused.
  const FileText read = Files::ReadRegularFile(exact, 100);
  EXPECT_TRUE(read);
  EXPECT_EQ(read.text, std::string(100, 'a'));
  // An empty file is a success, so callers must test the result itself and not whether its text is
  // empty.
  EXPECT_TRUE(Files::ReadRegularFile(dir.Write("empty", ""), 100));

  const FileText over = Files::ReadRegularFile(dir.Write("over", std::string(101, 'a')), 100);
  EXPECT_EQ(over.status, FileText::Status::kTooLarge);
  EXPECT_EQ(over.reason, "it is larger than 100 bytes");
  // A refused read hands back no text at all, not the first 100 bytes.
  EXPECT_EQ(over.text, "");
}

// Special files come back refused at once: a FIFO with no writer would block a plain open, a
// device or a sparse file would be read without end or allocate its whole stated size.
TEST(Files, BoundedReadRefusesSpecialAndHugeFiles) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = dir.File("device");
  // Creating a device node needs privileges, so a link to an existing device is used.
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  const std::string sparse = dir.File("sparse");
  const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Gives the file a size of 8 GiB without writing data, so it takes almost no disk space. The
  // off_t matters: 8 << 30 does not fit in a 32-bit int.
  ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
  ::close(fd);

  struct Case {
    std::string path;
    FileText::Status status;
    std::string reason;
  };
  for (const Case& c :
       {Case{dir.path(), FileText::Status::kNotRegular, "it is not a regular file"},
        Case{fifo, FileText::Status::kNotRegular, "it is not a regular file"},
        Case{device, FileText::Status::kNotRegular, "it is not a regular file"},
        Case{sparse, FileText::Status::kTooLarge, "it is larger than 1 MB"},
        Case{dir.File("absent"), FileText::Status::kMissing, "it does not exist"}}) {
    const FileText read = Files::ReadRegularFile(c.path, Files::kRecordLimit);
    EXPECT_EQ(read.status, c.status) << c.path;
    EXPECT_EQ(read.reason, c.reason) << c.path;
    EXPECT_FALSE(read) << c.path;
    // The unbounded-looking read must refuse the same paths, so it may neither wait on the FIFO
    // nor load the 8 GiB file.
    EXPECT_EQ(Files::ReadAllText(c.path), std::nullopt) << c.path;
  }
}

TEST(Files, MoveRenamesAndReportsFailure) {
  TempDir dir;
  dir.Write("a", "content");
  EXPECT_TRUE(Files::Move(dir.File("a"), dir.File("b")));
  EXPECT_FALSE(Files::Exists(dir.File("a")));
  EXPECT_EQ(Files::ReadAllText(dir.File("b")), std::optional<std::string>("content"));
  // The first move took "a" away, so this one has no source and must return false.
  EXPECT_FALSE(Files::Move(dir.File("a"), dir.File("c")));
}

TEST(Files, CombineJoinsWithOneSlash) {
  EXPECT_EQ(Files::Combine("data", "Load.json"), "data/Load.json");
  EXPECT_EQ(Files::Combine("data/", "Load.json"), "data/Load.json");
  // An empty folder adds no slash; "/Load.json" would point at the root of the file system.
  EXPECT_EQ(Files::Combine("", "Load.json"), "Load.json");
}

TEST(Files, SetPersistentDataPathCreatesTheFolder) {
  TempDir dir;
  // Neither "nested" nor "data" exists yet, so both levels have to be created.
  const std::string data = dir.File("nested/data");
  Files::SetPersistentDataPath(data);
  EXPECT_EQ(Files::persistentDataPath(), data);
  EXPECT_TRUE(std::filesystem::is_directory(data));
}

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    // The old value is copied into a string before the change, because setenv or unsetenv may
    // invalidate the pointer getenv returned. A null value unsets the variable.
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    // Newest first, so a variable set twice ends at its first value: going from a to b to c saves
    // a and b, then restores b and finally a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  // Holds nullopt for a variable that was not set, which is restored by unsetting it and not by
  // making it empty.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Files, DefaultDataPathFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME wins; an unset or relative one is passed over for .local/share under
  // HOME.
  for (const Case c : {Case{"/xdg", "/home/u", "/xdg/catbox"},
                       Case{nullptr, "/home/u", "/home/u/.local/share/catbox"},
                       Case{"relative", "/home/u", "/home/u/.local/share/catbox"}}) {
    // Made inside the loop, so each case restores the variables before the next one changes them.
    Environment env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    // Streaming a null char pointer is not allowed, so the unset case prints a word instead.
    EXPECT_EQ(Files::DefaultDataPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace platform
