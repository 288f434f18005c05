#include "game/state/data_manager.h"

#include <algorithm>
#include <utility>

#include "game/state/save_file.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "services/analytics/event_tracker.h"

namespace catbox {

DataManager* DataManager::inst = nullptr;

namespace {

constexpr const char* kFirstJoinGame = "FirstJoinGame";
constexpr const char* kOldVersion = "OldVersion_01";

// A read that failed for a reason other than what the file holds or is (no permission, a resource
// the system ran short of): the file may hold the player's progress, so it is neither replaced nor
// set aside.
bool CannotRead(const platform::FileText& read) {
  using Status = platform::FileText::Status;
  return read.status != Status::kRead && read.status != Status::kMissing &&
         read.status != Status::kNotRegular && read.status != Status::kTooLarge;
}

std::string Joined(const std::vector<std::string>& clauses) {
  std::string out;
  for (const std::string& clause : clauses) out += (out.empty() ? "" : ", ") + clause;
  return out;
}

constexpr const char* kCheckpointName = "Load.checkpoint.json";

// Only grows a list: with size 3, {4} becomes {4, 0, 0}, while a longer list keeps its extra
// entries.
void ExtendTo(std::vector<int>& list, int size) {
  if (static_cast<int>(list.size()) < size) list.resize(static_cast<std::size_t>(size), 0);
}

// Seconds of the real-time clock between checkpoints while the record keeps changing: the most
// progress a power cut can take.
constexpr double kCheckpointSeconds = 5.0;

}  // namespace

void DataManager::Awake() { Init(); }

void DataManager::Update() {
  // `checkpointAt_` starts at -1e300, so the first save of a run is due at the next Update. Later
  // ones are spaced out: after a checkpoint at 12.0 s, a save at 13.0 s waits until the clock
  // reaches 17.0 s.
  if (checkpointDue_ &&
      platform::Time::realtimeSinceStartup() - checkpointAt_ >= kCheckpointSeconds)
    Checkpoint();
}

void DataManager::OnApplicationPause(bool pause) {
  if (!pause) return;
  // The kept descriptor may name a file deleted or replaced since the last look at the path,
  // which the save then would not reach: the pause's save looks at the path first.
  if (files_.save) files_.save->CheckPathNow();
  Save_Data();
  if (checkpointDue_) Checkpoint();
}

void DataManager::OnDestroy() {
  if (inst == this) inst = nullptr;
  if (files_.checkpoint && checkpointPending_) ReportCheckpoint(files_.checkpoint->Wait());
  files_.checkpoint.reset();
  files_.save.reset();
}

void DataManager::Init() {
  if (inst && inst != this) {
    platform::GameObject::Destroy(gameObject());
    return;
  }
  inst = this;
  platform::Application::SetTargetFrameRate(60);
  platform::GameObject::DontDestroyOnLoad(gameObject());

  if (platform::PlayerPrefs::GetInt(kFirstJoinGame) == 0) {
    // A first launch; a save kept from an earlier install loads unchanged.
    platform::PlayerPrefs::SetInt(kOldVersion, 1);
    platform::PlayerPrefs::SetInt(kFirstJoinGame, 1);
    Orvane::EventTracker::TryStage(0, "Stage");
    Load_Data();
  } else if (platform::PlayerPrefs::GetInt(kOldVersion) == 0) {
    Migrate();
  } else {
    Load_Data();
  }
}

void DataManager::Migrate() {
  const Source source = ReadRecord();
  // A save that could not be read is not migrated, and the flag stays: the next launch that can
  // read it migrates it then.
  if (saveBlocked_) return FinishLoad();
  platform::PlayerPrefs::SetInt(kOldVersion, 1);
  std::string keptAs = source.keptAs;
  if (!source.path.empty() && keptAs.empty()) {
    // Only the stage progress carries over: the record as it was is kept for the player.
    files_.save.reset();
    if (const std::optional<std::string> aside = platform::Files::MoveAside(source.path)) {
      keptAs = *aside;
    } else {
      saveBlocked_ = true;
      platform::Log::Error(std::string(SaveFile::kFileName) +
                           " is in the earlier layout but could not be kept aside before it is "
                           "brought up to date, so it is left untouched and this run's progress "
                           "is not saved");
      return FinishLoad();
    }
  }
  if (!source.path.empty())
    platform::Log::Warning(std::string(SaveFile::kFileName) +
                           " was in the earlier layout and is kept as it was in " + keptAs +
                           "; carried over unlockCount " + std::to_string(player.unlockCount) +
                           ", stageCat, upgrade_Income, upgrade_Speed and catCount; money (was " +
                           std::to_string(player.money) +
                           "), nowStage, level, upgrade_Count and the option switches start "
                           "from their defaults");
  PlayerData fresh;
  fresh.upgrade_Income = std::move(player.upgrade_Income);
  fresh.upgrade_Speed = std::move(player.upgrade_Speed);
  fresh.unlockCount = player.unlockCount;
  fresh.stageCat = std::move(player.stageCat);
  fresh.catCount = std::move(player.catCount);
  player = std::move(fresh);
  FinishLoad();
}

void DataManager::Load_Data() {
  ReadRecord();
  FinishLoad();
}

void DataManager::FinishLoad() {
  Clamp(maximizeStageSize, maximizeStageSize,
        "the " + std::to_string(maximizeStageSize) + " stages");
  BoundLevels();
  RaiseNegativeLevels();
  ExtendStageLists();
  Save_Data();
}

DataManager::Source DataManager::ReadRecord() {
  const std::string path = SavePath();
  const platform::FileText read =
      platform::Files::ReadRegularFile(path, platform::Files::kRecordLimit);
  using Status = platform::FileText::Status;
  if (read.status == Status::kMissing) return FromCheckpoint();
  if (CannotRead(read)) return Unreadable(read.reason);
  if (!read) return Recover(read.reason);
  SaveFile::Reading reading = SaveFile::Read(read.text);
  if (!reading.record) return Recover(reading.error);
  player = std::move(*reading.record);
  Source source{path, ""};
  if (reading.repairs.empty()) return source;
  // The rest of the record stands; the file as it was is kept for whoever wants the bad members.
  const std::string head =
      std::string(SaveFile::kFileName) +
      " holds members that cannot be read as they stand: " + Joined(reading.repairs);
  files_.save.reset();
  if (const std::optional<std::string> aside = platform::Files::MoveAside(path)) {
    source.keptAs = *aside;
    platform::Log::Warning(head +
                           "; the rest of the record is kept and the file as it was is "
                           "kept as " +
                           *aside);
  } else {
    saveBlocked_ = true;
    platform::Log::Error(head +
                         "; it could not be kept aside, so it is left untouched and this "
                         "run's progress is not saved");
  }
  return source;
}

DataManager::Source DataManager::FromCheckpoint() {
  const platform::FileText copy =
      platform::Files::ReadRegularFile(CheckpointPath(), platform::Files::kRecordLimit);
  if (CannotRead(copy)) {
    saveBlocked_ = true;
    platform::Log::Error(std::string(SaveFile::kFileName) + " is missing and " + kCheckpointName +
                         " cannot be read (" + copy.reason +
                         "); it is left untouched, play starts from a new record and this "
                         "run's progress is not saved");
    return {};
  }
  std::string unused;
  std::optional<PlayerData> checkpoint;
  if (copy) checkpoint = SaveFile::Parse(copy.text, unused);
  if (!checkpoint) return {};  // a fresh install: the record the component holds
  player = std::move(*checkpoint);
  platform::Log::Warning(std::string(SaveFile::kFileName) +
                         " is missing; play goes on from the checkpoint " + kCheckpointName +
                         " and " + SaveFile::kFileName + " is written again");
  return {CheckpointPath(), ""};
}

bool DataManager::TakeCheckpoint(platform::FileText& copy) {
  copy = platform::Files::ReadRegularFile(CheckpointPath(), platform::Files::kRecordLimit);
  std::string unused;
  std::optional<PlayerData> checkpoint;
  if (copy) checkpoint = SaveFile::Parse(copy.text, unused);
  if (!checkpoint) return false;
  player = std::move(*checkpoint);
  return true;
}

DataManager::Source DataManager::Unreadable(const std::string& reason) {
  saveBlocked_ = true;
  files_.save.reset();
  platform::FileText copy;
  const bool checkpoint = TakeCheckpoint(copy);
  platform::Log::Error(std::string(SaveFile::kFileName) + " cannot be read (" + reason +
                       "); it is left untouched, play goes on from " +
                       (checkpoint ? std::string("the checkpoint ") + kCheckpointName
                                   : std::string("a new record")) +
                       " and this run's progress is not saved");
  return {};
}

void DataManager::Save_Data() {
  if (saveBlocked_) return;
  SaveFile::Serialize(player, saveText_);
  checkpointDue_ = true;
  // Until a checkpoint of this run is known to be on disk, the save is the only copy of the
  // record while it is rewritten in place, and a process killed mid-write would tear it: one is
  // written and waited for first, and tried again at most every few seconds while it fails.
  if (!checkpointHeld_ &&
      platform::Time::realtimeSinceStartup() - checkpointAt_ >= kCheckpointSeconds)
    HoldCheckpoint();
  if (!files_.save) files_.save = std::make_unique<platform::RecordFile>(SavePath());
  if (files_.save->Write(saveText_)) {
    saveFailing_ = false;
    return;
  }
  if (saveFailing_) return;
  platform::Log::Error(std::string(SaveFile::kFileName) +
                       " could not be written; progress is kept in memory and saved again at "
                       "the next change");
  saveFailing_ = true;
  files_.save.reset();  // the next save opens the file afresh
  // The refused write may have left the file torn: the checkpoint keeps a whole copy.
  Checkpoint();
}

void DataManager::CallScene() { platform::SceneManager::LoadScene("onPlay"); }

std::string DataManager::SavePath() {
  return platform::Files::Combine(platform::Files::persistentDataPath(), SaveFile::kFileName);
}

std::string DataManager::CheckpointPath() {
  return platform::Files::Combine(platform::Files::persistentDataPath(), kCheckpointName);
}

void DataManager::ExtendStageLists() {
  ExtendTo(player.upgrade_Speed, maximizeStageSize);
  ExtendTo(player.upgrade_Income, maximizeStageSize);
  ExtendTo(player.upgrade_Count, maximizeStageSize);
  ExtendTo(player.catCount, maximizeStageSize);
}

// With 6 boxes, 5 camera set-ups and 8 configured stages, `stages` is 6 and `views` is 4, so
// `nowStage` ends at 3 at most and `unlockCount` at 5.
void DataManager::FitToField(int boxes, int cameraSetUps, int catsPerBox) {
  const int stages = std::min(boxes, maximizeStageSize);
  const int before = player.nowStage;
  const int views = cameraSetUps - 1;  // the first set-up is the park view
  Clamp(stages, std::min(stages, views),
        "the " + std::to_string(boxes) + " boxes and " + std::to_string(views) +
            " field views of the play field");
  // The first cat of a box comes with it: the extra ones are the rest of its seats.
  const bool catsFitted = ClampExtraCats(catsPerBox - 1);
  if (player.nowStage != before || catsFitted) Save_Data();
}

bool DataManager::ClampExtraCats(int extraSeats) {
  if (extraSeats < 0) return false;  // no seats to fit: reported where the box is used
  std::string changes;
  for (std::size_t i = 0; i < player.catCount.size(); ++i) {
    if (player.catCount[i] <= extraSeats) continue;
    changes += (changes.empty() ? "" : ", ") + std::string("catCount[") + std::to_string(i) + "] " +
               std::to_string(player.catCount[i]) + " to " + std::to_string(extraSeats);
    player.catCount[i] = extraSeats;
  }
  if (changes.empty()) return false;
  platform::Log::Warning(std::string(SaveFile::kFileName) + " holds more cats than a box seats (" +
                         std::to_string(extraSeats + 1) + "); play starts with " + changes);
  return true;
}

// The focused stage is bounded by `focusable`, the unlocked one and the length of `stageCat` by
// `stages`. Both indexes count from 0, so a value equal to its limit is already out: 4 with a
// limit of 4 becomes 3.
void DataManager::Clamp(int stages, int focusable, const std::string& limit) {
  if (stages <= 0 || focusable <= 0) return;  // no field to fit: reported where it is used
  std::string changes;
  const auto note = [&changes](const std::string& what) {
    changes += (changes.empty() ? "" : ", ") + what;
  };
  if (player.nowStage >= focusable) {
    note("nowStage " + std::to_string(player.nowStage) + " to " + std::to_string(focusable - 1));
    player.nowStage = focusable - 1;
  }
  if (player.unlockCount >= stages) {
    note("unlockCount " + std::to_string(player.unlockCount) + " to " + std::to_string(stages - 1));
    player.unlockCount = stages - 1;
  }
  if (static_cast<int>(player.stageCat.size()) > stages) {
    note("stageCat from " + std::to_string(player.stageCat.size()) + " entries to " +
         std::to_string(stages));
    player.stageCat.resize(static_cast<std::size_t>(stages));
  }
  if (changes.empty()) return;
  platform::Log::Warning(std::string(SaveFile::kFileName) + " holds stages past " + limit +
                         "; play starts with " + changes);
}

void DataManager::RaiseNegativeLevels() {
  std::string changes;
  const auto raise = [&changes](std::vector<int>& list, const char* name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] >= 0) continue;
      changes += (changes.empty() ? "" : ", ") + std::string(name) + "[" + std::to_string(i) +
                 "] " + std::to_string(list[i]) + " to 0";
      list[i] = 0;
    }
  };
  raise(player.upgrade_Income, "upgrade_Income");
  raise(player.upgrade_Speed, "upgrade_Speed");
  raise(player.upgrade_Count, "upgrade_Count");
  raise(player.catCount, "catCount");
  if (changes.empty()) return;
  platform::Log::Warning(std::string(SaveFile::kFileName) +
                         " holds negative levels; play starts with " + changes);
}

DataManager::Source DataManager::Recover(const std::string& reason) {
  files_.save.reset();  // the kept descriptor must not write into the moved file
  platform::FileText copy;
  const bool checkpoint = TakeCheckpoint(copy);
  std::string from = checkpoint ? std::string("play goes on from the checkpoint ") + kCheckpointName
                                : "play starts from a new record";
  if (CannotRead(copy)) {
    // The checkpoint may hold the record: nothing of this run may write over it.
    saveBlocked_ = true;
    from += " since " + std::string(kCheckpointName) + " cannot be read (" + copy.reason +
            "), and this run's progress is not saved";
  }
  const std::string head =
      std::string(SaveFile::kFileName) + " could not be loaded (" + reason + ")";
  const Source source{checkpoint ? CheckpointPath() : std::string(), ""};
  if (const std::optional<std::string> aside = platform::Files::MoveAside(SavePath())) {
    platform::Log::Error(head + "; moved it to " + *aside + " and " + from);
    return source;
  }
  saveBlocked_ = true;
  platform::Log::Error(head + "; it could not be moved aside, so it is left untouched, " + from +
                       (CannotRead(copy) ? "" : " and this run's progress is not saved"));
  return source;
}

void DataManager::BoundLevels() {
  const int countLevels = static_cast<int>(base_Count.size());
  const std::vector<std::string> changes =
      SaveFile::Bound(player, maximizeStageSize > 0 ? maximizeStageSize : -1, countLevels);
  if (changes.empty()) return;
  platform::Log::Warning(std::string(SaveFile::kFileName) + " holds more than play reaches (" +
                         std::to_string(maximizeStageSize) + " stages, count levels up to " +
                         std::to_string(countLevels) + "); play starts with " + Joined(changes));
}

void DataManager::HoldCheckpoint() {
  Checkpoint();
  if (!files_.checkpoint) return;
  const bool written = files_.checkpoint->Wait();
  checkpointPending_ = false;
  ReportCheckpoint(written);
  checkpointHeld_ = written;
}

void DataManager::Checkpoint() {
  if (saveBlocked_ || saveText_.empty()) return;
  checkpointDue_ = false;
  checkpointAt_ = platform::Time::realtimeSinceStartup();
  if (!files_.checkpoint)
    files_.checkpoint = std::make_unique<platform::CheckpointFile>(CheckpointPath());
  // Write hands back the result of the copy before, which is reported once it is known.
  const bool previous = files_.checkpoint->Write(saveText_);
  if (checkpointPending_) ReportCheckpoint(previous);
  checkpointPending_ = true;
}

void DataManager::ReportCheckpoint(bool written) {
  if (written) {
    checkpointFailing_ = false;
    return;
  }
  if (checkpointFailing_) return;
  checkpointFailing_ = true;
  platform::Log::Error("Load.checkpoint.json could not be written (" + files_.checkpoint->error() +
                       "); " + SaveFile::kFileName +
                       " is still saved at every change and the checkpoint is tried again later");
}

}  // namespace catbox
