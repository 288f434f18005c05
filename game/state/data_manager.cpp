/*
 * Loads, repairs, saves and checkpoints one in-memory record. Init picks the launch path from two
 * stored flags; Load_Data then reads the save, hands an unusable one to Recover, brings the values
 * into range and writes the result back. Save_Data serializes into `saveText_`, and Checkpoint
 * writes that same text, so it needs an earlier save to have anything to write. `saveBlocked_`
 * stops both kinds of write. FitToField narrows the record further once the play field's size is
 * known.
 */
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
  Save_Data();
  if (checkpointDue_) Checkpoint();
}

void DataManager::OnDestroy() {
  if (inst == this) inst = nullptr;
  // Waits for the background write and reports its result while the checkpoint file still exists,
  // because ReportCheckpoint reads the error text from it.
  if (files_.checkpoint) ReportCheckpoint(files_.checkpoint->Wait());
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
    // A save of the earlier layout: only the stage progress carries over.
    platform::PlayerPrefs::SetInt(kOldVersion, 1);
    Load_Data();
    // Load_Data has to run first, as the fields are moved out of the loaded record. Everything not
    // moved, `nowStage` and `upgrade_Count` included, takes PlayerData's own defaults, not the
    // values authored on the component, and the lists are then padded again.
    PlayerData fresh;
    fresh.upgrade_Income = std::move(player.upgrade_Income);
    fresh.upgrade_Speed = std::move(player.upgrade_Speed);
    fresh.unlockCount = player.unlockCount;
    fresh.stageCat = std::move(player.stageCat);
    fresh.catCount = std::move(player.catCount);
    player = std::move(fresh);
    ExtendStageLists();
    Save_Data();
  } else {
    Load_Data();
  }
}

void DataManager::Load_Data() {
  const std::string path = SavePath();
  // Saving first writes the authored values, so a new player goes through the same read and repair
  // as a returning one.
  if (!platform::Files::Exists(path)) Save_Data();
  // When even the first save failed there is nothing to read: play goes on from memory.
  if (platform::Files::Exists(path)) {
    const platform::FileText read =
        platform::Files::ReadRegularFile(path, platform::Files::kRecordLimit);
    std::string error = read.reason;
    std::optional<PlayerData> loaded;
    if (read) loaded = SaveFile::Parse(read.text, error);
    if (loaded)
      player = std::move(*loaded);
    else
      Recover(error);
  }
  // Only the configured stage count is used here, so it bounds both the focused and the unlocked
  // stage; FitToField later applies the limits of the field itself.
  Clamp(maximizeStageSize, maximizeStageSize,
        "the " + std::to_string(maximizeStageSize) + " stages");
  RaiseNegativeLevels();
  ExtendStageLists();
  // Puts the repaired record on disk, recreates a file that Recover moved aside and makes a
  // checkpoint due for the first Update.
  Save_Data();
}

void DataManager::Save_Data() {
  if (saveBlocked_) return;
  SaveFile::Serialize(player, saveText_);
  checkpointDue_ = true;
  if (!files_.save) files_.save = std::make_unique<platform::RecordFile>(SavePath());
  if (files_.save->Write(saveText_)) {
    saveFailing_ = false;
    return;
  }
  // Each later change still tries the write; only the message and the immediate checkpoint are
  // limited to the first failure in a row.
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
  return platform::Files::Combine(platform::Files::persistentDataPath(), "Load.checkpoint.json");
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
    changes += (changes.empty() ? "" : ", ") + std::string("catCount[") + std::to_string(i) +
               "] " + std::to_string(player.catCount[i]) + " to " + std::to_string(extraSeats);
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

void DataManager::Recover(const std::string& reason) {
  files_.save.reset();  // the kept descriptor must not write into the moved file
  const platform::FileText copy =
      platform::Files::ReadRegularFile(CheckpointPath(), platform::Files::kRecordLimit);
  std::string unused;
  std::optional<PlayerData> checkpoint;
  if (copy) checkpoint = SaveFile::Parse(copy.text, unused);
  // When the checkpoint can't be read or parsed either, the record already in `player` stays in
  // use.
  if (checkpoint) player = std::move(*checkpoint);
  const std::string from = checkpoint ? "play goes on from the checkpoint Load.checkpoint.json"
                                      : "play starts from a new record";
  const std::string head =
      std::string(SaveFile::kFileName) + " could not be loaded (" + reason + ")";
  if (const std::optional<std::string> aside = platform::Files::MoveAside(SavePath())) {
    platform::Log::Error(head + "; moved it to " + *aside + " and " + from);
    return;
  }
  // Save_Data and Checkpoint both return early from now on, which leaves the unreadable save and
  // the old checkpoint on disk as they were.
  saveBlocked_ = true;
  platform::Log::Error(head + "; it could not be moved aside, so it is left untouched, " + from +
                       " and this run's progress is not saved");
}

// Writes the text of the last Save_Data, so changes made to `player` since then are not in it.
void DataManager::Checkpoint() {
  if (saveBlocked_ || saveText_.empty()) return;
  // Cleared even if the write then fails: Update tries again only after another save has set it
  // and the interval has passed.
  checkpointDue_ = false;
  checkpointAt_ = platform::Time::realtimeSinceStartup();
  if (!files_.checkpoint)
    files_.checkpoint = std::make_unique<platform::CheckpointFile>(CheckpointPath());
  ReportCheckpoint(files_.checkpoint->Write(saveText_));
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
