// The save through the faults a disk can show: a write it takes only part of, a full disk under
// the checkpoint, a power cut that loses every unsynced write, and a save torn before launch. The
// next launch always loads the previous record or the new one, never a new player's.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "game/state/data_manager.h"
#include "game/state/save_file.h"
#include "platform/application.h"
#include "platform/backend/engine_backend.h"
#include "platform/prefs.h"
#include "state_fixture.h"
#include "support/fault_files.h"
#include "support/folder_names.h"

namespace catbox_test {
namespace {

using catbox::DataManager;
using catbox::PlayerData;
using catbox::SaveFile;
using testing_support::Fail;
using testing_support::Fault;
using testing_support::FaultFiles;
using testing_support::FileCall;
using testing_support::FileCallInfo;

constexpr const char* kCheckpoint = "Load.checkpoint.json";

class SaveFaultTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    platform::PlayerPrefs::SetInt("FirstJoinGame", 1);
    platform::PlayerPrefs::SetInt("OldVersion_01", 1);
  }

  // A player's record with `money`, lists full for three stages.
  static PlayerData Record(int money) {
    PlayerData p;
    p.money = money;
    p.stageCat = {catbox::CatType{}};
    p.upgrade_Income = p.upgrade_Speed = p.upgrade_Count = p.catCount = {1, 0, 0};
    return p;
  }

  // The money of the record a new launch on the folder loads.
  int MoneyAtNextLaunch() {
    Relaunch();
    return MakeDataManager(3).player.money;
  }

  PlayerData Checkpointed() const {
    std::string error;
    auto record = SaveFile::Parse(Read(kCheckpoint), error);
    EXPECT_TRUE(record) << error;
    return record.value_or(PlayerData{});
  }
};

TEST_F(SaveFaultTest, CheckpointsAtLaunchOnPauseAndEveryFiveSecondsWhileTheRecordChanges) {
  DataManager* data = &MakeDataManager(3);
  RunFrames(1);  // the launch's record
  data->player.money = 10;
  data->Save_Data();
  RunFrames(60);  // one second: not due yet
  Relaunch();
  EXPECT_EQ(Checkpointed().money, 0);

  data = &MakeDataManager(3);
  RunFrames(1);
  data->player.money = 20;
  data->Save_Data();
  RunFrames(5 * 60 + 1);
  Relaunch();
  EXPECT_EQ(Checkpointed().money, 20);

  data = &MakeDataManager(3);
  data->player.money = 30;
  platform::EngineBackend::NotifyPause(true);
  Relaunch();
  EXPECT_EQ(Checkpointed().money, 30);
  EXPECT_EQ(ErrorsMentioning(""), 0);
}

TEST_F(SaveFaultTest, AnUnusableSaveLoadsTheCheckpointWithOneLineSayingSo) {
  const std::string whole = SaveFile::Serialize(Record(900));
  struct Case {
    std::string checkpoint;
    int money;
    const char* used;
  };
  for (const Case& c : {Case{whole, 900, "play goes on from the checkpoint Load.checkpoint.json"},
                        Case{whole.substr(0, 40), 0, "play starts from a new record"},
                        Case{"", 0, "play starts from a new record"}}) {
    SCOPED_TRACE(c.used);
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    Relaunch();
    log.entries.clear();
    platform::PlayerPrefs::SetInt("FirstJoinGame", 1);
    platform::PlayerPrefs::SetInt("OldVersion_01", 1);
    const std::string torn = SaveFile::Serialize(Record(1000)).substr(0, 100);
    Write("Load.json", torn);
    if (!c.checkpoint.empty()) Write(kCheckpoint, c.checkpoint);

    EXPECT_EQ(MakeDataManager(3).player.money, c.money);
    EXPECT_EQ(ErrorsMentioning(""), 1);
    EXPECT_EQ(ErrorsMentioning(c.used), 1);
    EXPECT_EQ(Read("Load.corrupt.json"), torn);
    EXPECT_EQ(Saved().money, c.money);
  }
}

// The disk takes only part of the in-place save and then fails with an I/O error at every
// write, so the part cannot be put back: the file is left empty rather than torn (a mix of two
// records can read as one that never was), and the next launch loads the record of the
// checkpoint written at the failure, or, when that fails too, the one before.
TEST_F(SaveFaultTest, ASaveTornAtAnyOffsetStillLoadsThePreviousOrTheNewRecord) {
  const std::string before = SaveFile::Serialize(Record(100));
  const std::string after = SaveFile::Serialize(Record(999));
  ASSERT_EQ(before.size(), after.size());  // saved in place
  for (const bool checkpointFails : {false, true}) {
    for (std::size_t offset = 0; offset < before.size(); offset += 13) {
      SCOPED_TRACE((checkpointFails ? "checkpoint fails, offset " : "offset ") +
                   std::to_string(offset));
      Write("Load.json", before);
      Write(kCheckpoint, before);
      Relaunch();
      DataManager& data = MakeDataManager(3);
      FaultFiles& faults = Faults();
      faults.SkipSyncs(true);
      bool first = true;
      faults.Inject([&](const FileCallInfo& c) -> Fault {
        const bool write = c.call == FileCall::kWrite || c.call == FileCall::kPwrite;
        if (!write || (!checkpointFails && c.path.find("checkpoint") != std::string::npos))
          return {};
        return Fail(EIO, std::exchange(first, false) ? offset : 0);
      });
      data.player.money = 999;
      data.Save_Data();
      Relaunch();
      faults.Inject(nullptr);

      const int money = MakeDataManager(3).player.money;
      // Bytes that went out as they were leave the earlier record whole.
      const bool whole = before.compare(0, offset, after, 0, offset) == 0;
      EXPECT_EQ(money, whole || checkpointFails ? 100 : 999);
      EXPECT_EQ(ErrorsMentioning("from the checkpoint"), whole ? 0 : 1);
      log.entries.clear();
      std::filesystem::remove_all(dataDir());
      std::filesystem::create_directories(dataDir());
    }
  }
}

TEST_F(SaveFaultTest, AFullDiskUnderTheCheckpointIsReportedOnceAndSavesGoOn) {
  FaultFiles& faults = Faults();
  faults.SkipSyncs(true);
  // Read on the writer's thread, set here.
  std::atomic<bool> full = true;
  faults.Inject([&](const FileCallInfo& c) {
    return full && c.call == FileCall::kWrite && c.path.find("checkpoint") != std::string::npos
               ? Fail(ENOSPC)
               : Fault{};
  });
  DataManager& data = MakeDataManager(3);
  for (int second = 1; second <= 12; ++second) {
    data.player.money = second;
    data.Save_Data();
    RunFrames(60);
  }
  platform::EngineBackend::NotifyPause(true);
  EXPECT_EQ(ErrorsMentioning("Load.checkpoint.json could not be written (No space left on device)"),
            1);
  EXPECT_EQ(ErrorsMentioning(""), 1);
  EXPECT_EQ(Saved().money, 12);
  // The failed copies' temporary files go too, the pause's own (still on the writer's thread
  // when the pause returns) once it has failed.
  const auto temporaries = [&] {
    std::string found;
    for (const std::string& name : testing_support::FolderNames(File("")))
      if (name.find("Load.checkpoint.json.tmp") != std::string::npos) found += name + " ";
    return found;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!temporaries().empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(temporaries(), "");

  full = false;
  data.player.money = 13;
  platform::EngineBackend::NotifyPause(true);
  Relaunch();
  EXPECT_EQ(Checkpointed().money, 13);
}

// The power goes while the game runs: every write that no sync made durable is lost, including
// the whole unsynced save file, and the next launch goes on from the last checkpoint.
TEST_F(SaveFaultTest, APowerCutLosesAtMostTheProgressSinceTheLastCheckpoint) {
  FaultFiles& faults = Faults();
  faults.TrackPower(dataDir().string());
  DataManager& data = MakeDataManager(3);
  RunFrames(1);
  for (int coin = 1; coin <= 30; ++coin) {
    data.player.money = coin;
    data.Save_Data();
    if (coin == 20) platform::EngineBackend::NotifyPause(true);
    RunFrames(1);
  }
  Relaunch();  // lets the checkpoint in flight finish, as a running game would
  faults.PowerCut();
  log.entries.clear();

  EXPECT_EQ(MoneyAtNextLaunch(), 20);
  EXPECT_EQ(ErrorsMentioning("play goes on from the checkpoint"), 1);
}

// A player resetting by deleting the folder while the game runs: a save a second later puts the
// record back where it belongs, with no error.
TEST_F(SaveFaultTest, TheFolderDeletedWhileRunningGetsTheRecordBackWithinASecond) {
  DataManager& data = MakeDataManager(3);
  std::filesystem::remove_all(dataDir());
  RunFrames(61);
  data.player.money = 44;
  data.Save_Data();
  EXPECT_EQ(Saved().money, 44);
  EXPECT_EQ(ErrorsMentioning(""), 0);
}

}  // namespace
}  // namespace catbox_test
