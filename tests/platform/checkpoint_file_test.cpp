#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files.h"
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
using testing_support::TempDir;

// A power cut loses every write that no sync made durable: the kept record written in place is
// gone, the checkpoint written beside it survives whole, and so does the checkpoint before a copy
// that was still being written.
TEST(CheckpointFile, ACopySurvivesAPowerCutThatLosesUnsyncedWrites) {
  TempDir dir;
  dir.Write("Load.json", "{\"money\": 1}");
  FaultFiles faults;
  faults.TrackPower(dir.path());
  RecordFile record(dir.File("Load.json"));
  CheckpointFile checkpoint(dir.File("Load.checkpoint.json"));

  ASSERT_TRUE(record.Write("{\"money\": 2}"));
  EXPECT_TRUE(checkpoint.Write("{\"money\": 2}"));
  EXPECT_TRUE(checkpoint.Wait());
  ASSERT_TRUE(record.Write("{\"money\": 3}"));
  ASSERT_TRUE(record.Write("{\"money\": 4, \"more\": true}"));  // grows: a new file, renamed
  faults.PowerCut();

  EXPECT_EQ(dir.Read("Load.checkpoint.json"), "{\"money\": 2}");
  EXPECT_EQ(dir.Read("Load.json"), "{\"money\": 1}");
  EXPECT_EQ(FolderNames(dir.path()),
            (std::vector<std::string>{"Load.checkpoint.json", "Load.json"}));
}

// The copy is synced before its rename and the folder after it; the calls run on the worker.
TEST(CheckpointFile, SyncsTheCopyBeforeItsRenameAndTheFolderAfter) {
  TempDir dir;
  FaultFiles faults;
  CheckpointFile checkpoint(dir.File("Load.checkpoint.json"));
  checkpoint.Write("{}");
  ASSERT_TRUE(checkpoint.Wait());
  std::vector<std::string> steps;
  std::string temp;
  for (const FileCallInfo& c : faults.log()) {
    if (c.call == FileCall::kOpen && temp.empty()) temp = c.path;
    if (c.call == FileCall::kFsync) steps.push_back("sync " + c.path);
    if (c.call == FileCall::kRename) steps.push_back("rename to " + c.path);
  }
  EXPECT_TRUE(temp.starts_with(dir.File("Load.checkpoint.json.tmp-"))) << temp;
  EXPECT_EQ(steps, (std::vector<std::string>{"sync " + temp,
                                             "rename to " + dir.File("Load.checkpoint.json"),
                                             "sync " + dir.path()}));
}

// A full disk or a failing sync fails the copy: the earlier copy stays whole, the temporary
// file goes, the reason comes back once, and the next copy with room is written.
TEST(CheckpointFile, ACopyTheDiskRefusesKeepsTheEarlierOne) {
  struct Case {
    FileCall call;
    int error;
    const char* reason;
  };
  for (const Case& c : {Case{FileCall::kWrite, ENOSPC, "No space left on device"},
                        Case{FileCall::kWrite, EDQUOT, "Disk quota exceeded"},
                        Case{FileCall::kFsync, EIO, "Input/output error"}}) {
    SCOPED_TRACE(c.reason);
    TempDir dir;
    const std::string path = dir.File("Load.checkpoint.json");
    CheckpointFile checkpoint(path);
    checkpoint.Write("{\"money\": 1}");
    ASSERT_TRUE(checkpoint.Wait());
    FaultFiles faults;
    faults.Inject(
        [&](const FileCallInfo& call) { return call.call == c.call ? Fail(c.error) : Fault{}; });
    EXPECT_TRUE(checkpoint.Write("{\"money\": 2}"));  // the earlier copy's result
    EXPECT_FALSE(checkpoint.Write("{\"money\": 3}"));
    EXPECT_EQ(checkpoint.error(), c.reason);
    EXPECT_FALSE(checkpoint.Wait());
    EXPECT_EQ(dir.Read("Load.checkpoint.json"), "{\"money\": 1}");
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Load.checkpoint.json"});

    faults.Inject(nullptr);
    EXPECT_TRUE(checkpoint.Write("{\"money\": 4}"));
    EXPECT_TRUE(checkpoint.Wait());
    EXPECT_EQ(dir.Read("Load.checkpoint.json"), "{\"money\": 4}");
  }
}

}  // namespace
}  // namespace platform
