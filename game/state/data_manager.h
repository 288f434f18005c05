#pragma once
// The owner of the player's progress and of the game's tuning tables. It lives on an object kept
// across scene loads, loads the record from "Load.json" when it is created (bringing saves of the
// earlier layout up to date), and rewrites the whole file whenever the record changes. Everyone
// else changes `inst->player` in place and then calls Save_Data().
//
// The file is replaced crash-safely and kept open between saves, since every collected coin
// saves. Beside it a durable checkpoint, "Load.checkpoint.json", is written off the main thread on
// every pause, at launch and at most every few seconds of play while the record changes, so a
// power cut that loses the unsynced save loses at most those seconds. A file that cannot be read
// or parsed (or is not a regular file, or is larger than a save can be) is moved aside to
// "Load.corrupt.json" (or the first free "Load.corrupt-N.json") and play goes on from the
// checkpoint when that holds a record, else from the record the component holds, with one error
// line saying which. A record whose stage indexes the authored data cannot show is clamped to it
// with one warning line. A save that cannot be written is reported once until a save succeeds
// again, and the record in memory stays authoritative.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/player_data.h"
#include "game/state/quest.h"
#include "platform/files.h"
#include "platform/object.h"

namespace catbox {

class DataManager : public platform::Component {
 public:
  CATBOX_COMPONENT(DataManager)

  static DataManager* inst;  ///< the live instance; the first one created stays

  double base_Income = 0;          ///< price of the income upgrade at level 0
  double base_Speed = 0;           ///< price of the speed upgrade at level 0
  std::vector<double> base_Count;  ///< price of each count level; its length ends the upgrade
  std::vector<int> price_MoreCat;  ///< price of the n-th extra cat over the whole game
  std::vector<int> price_Stage;    ///< price of leaving stage k for stage k + 1
  int maximizeStageSize = 0;       ///< number of stages; the per-stage lists grow to it
  std::vector<Quest> quest;        ///< quest definitions
  PlayerData player;               ///< the live record; authored value = a new player's

  /// Runs the start-up sequence when the component is created.
  void Awake() override;
  /// Writes the checkpoint when it is due.
  void Update() override;
  /// Saves and writes the checkpoint when the app is paused; resuming loads nothing.
  void OnApplicationPause(bool pause) override;
  void OnDestroy() override;

  /// Becomes the instance (or removes this copy), keeps the object across loads, and loads,
  /// migrates or creates the save according to the launch flags.
  void Init();
  /// Makes sure the file exists, reads it into `player`, extends the per-stage lists, saves.
  void Load_Data();
  /// Replaces the file's content with `player`; returns when the file is written.
  void Save_Data();
  /// Loads the play scene "onPlay".
  void CallScene();
  /// Clamps the focused and unlocked stages to what a play field of `boxes` boxes and
  /// `cameraSetUps` camera set-ups (the park view and one field view per stage) can show, and
  /// each stage's extra cats to the `catsPerBox` cats its box seats, with one warning line when
  /// anything changed.
  void FitToField(int boxes, int cameraSetUps, int catsPerBox);

 private:
  // The kept files belong to one component: a copy of the component starts without them.
  struct KeptFiles {
    KeptFiles() = default;
    KeptFiles(const KeptFiles&) {}
    KeptFiles& operator=(const KeptFiles&) { return *this; }
    std::unique_ptr<platform::RecordFile> save;
    std::unique_ptr<platform::CheckpointFile> checkpoint;
  };

  static std::string SavePath();
  static std::string CheckpointPath();
  void ExtendStageLists();
  void Recover(const std::string& reason);
  void Clamp(int stages, int focusable, const std::string& limit);
  /// Raises negative upgrade levels and cat counts to 0, with one warning line when any was.
  void RaiseNegativeLevels();
  /// Lowers every stage's extra cats to `extraSeats`; true when one changed (one warning line).
  bool ClampExtraCats(int extraSeats);
  void Checkpoint();
  void ReportCheckpoint(bool written);

  KeptFiles files_;
  std::string saveText_;        // reused for every save
  bool saveFailing_ = false;    // the last save failed and was reported
  bool saveBlocked_ = false;    // an unreadable file could not be moved aside; never overwrite it
  bool checkpointDue_ = false;  // the record changed since the last checkpoint
  bool checkpointFailing_ = false;  // the last checkpoint failed and was reported
  double checkpointAt_ = -1e300;    // real-time clock at the last checkpoint
};

}  // namespace catbox
