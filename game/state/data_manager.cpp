#include "game/state/data_manager.h"

#include <utility>

#include "game/state/save_file.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "services/analytics/event_tracker.h"

namespace catbox {

DataManager* DataManager::inst = nullptr;

namespace {

constexpr const char* kFirstJoinGame = "FirstJoinGame";
constexpr const char* kOldVersion = "OldVersion_01";

void ExtendTo(std::vector<int>& list, int size) {
  if (static_cast<int>(list.size()) < size) list.resize(static_cast<std::size_t>(size), 0);
}

// "Load.corrupt.json", then "Load.corrupt-2.json", "Load.corrupt-3.json", ...: the first name
// not taken in the data folder.
std::string FreeCorruptName() {
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? "Load.corrupt.json" : "Load.corrupt-" + std::to_string(n) + ".json";
    if (!platform::Files::Exists(
            platform::Files::Combine(platform::Files::persistentDataPath(), name)))
      return name;
  }
}

}  // namespace

void DataManager::Awake() { Init(); }

void DataManager::OnApplicationPause(bool pause) {
  if (pause) Save_Data();
}

void DataManager::OnDestroy() {
  if (inst == this) inst = nullptr;
  saveFile_.file.reset();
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
  if (!platform::Files::Exists(path)) Save_Data();
  // When even the first save failed there is nothing to read: play goes on from memory.
  if (platform::Files::Exists(path)) {
    std::string error = "it could not be read";
    std::optional<PlayerData> loaded;
    if (std::optional<std::string> text = platform::Files::ReadAllText(path))
      loaded = ReadRecord(*text, error);
    if (loaded)
      player = std::move(*loaded);
    else
      SetAside(error);
  }
  ExtendStageLists();
  Save_Data();
}

void DataManager::Save_Data() {
  if (saveBlocked_) return;
  SaveFile::Serialize(player, saveText_);
  if (!saveFile_.file) saveFile_.file = std::make_unique<platform::RecordFile>(SavePath());
  if (saveFile_.file->Write(saveText_)) {
    saveFailing_ = false;
    return;
  }
  if (!saveFailing_)
    platform::Log::Error(std::string(SaveFile::kFileName) +
                         " could not be written; progress is kept in memory and saved again at "
                         "the next change");
  saveFailing_ = true;
  saveFile_.file.reset();  // the next save opens the file afresh
}

void DataManager::CallScene() { platform::SceneManager::LoadScene("onPlay"); }

std::string DataManager::SavePath() {
  return platform::Files::Combine(platform::Files::persistentDataPath(), SaveFile::kFileName);
}

void DataManager::ExtendStageLists() {
  ExtendTo(player.upgrade_Speed, maximizeStageSize);
  ExtendTo(player.upgrade_Income, maximizeStageSize);
  ExtendTo(player.upgrade_Count, maximizeStageSize);
  ExtendTo(player.catCount, maximizeStageSize);
}

std::optional<PlayerData> DataManager::ReadRecord(std::string_view text, std::string& error) const {
  std::optional<PlayerData> record = SaveFile::Parse(text, error);
  if (!record) return std::nullopt;
  // The stage indexes pick boxes, camera set-ups and list entries, so they must name a stage.
  const std::string range = " is outside 0 to " + std::to_string(maximizeStageSize - 1);
  if (record->nowStage >= maximizeStageSize) {
    error = "member \"nowStage\"" + range;
    return std::nullopt;
  }
  if (record->unlockCount >= maximizeStageSize) {
    error = "member \"unlockCount\"" + range;
    return std::nullopt;
  }
  if (static_cast<int>(record->stageCat.size()) > maximizeStageSize) {
    error = "member \"stageCat\" has more entries than the " + std::to_string(maximizeStageSize) +
            " stages";
    return std::nullopt;
  }
  return record;
}

void DataManager::SetAside(const std::string& reason) {
  saveFile_.file.reset();  // the kept descriptor must not write into the moved file
  const std::string name = FreeCorruptName();
  const std::string target = platform::Files::Combine(platform::Files::persistentDataPath(), name);
  const std::string head =
      std::string(SaveFile::kFileName) + " could not be loaded (" + reason + ")";
  if (platform::Files::Move(SavePath(), target)) {
    platform::Log::Error(head + "; moved it to " + name + " and play starts from a new record");
    return;
  }
  saveBlocked_ = true;
  platform::Log::Error(head + "; it could not be moved to " + name +
                       ", so it is left untouched and this run's progress is not saved");
}

}  // namespace catbox
