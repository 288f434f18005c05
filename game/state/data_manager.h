#pragma once
// The owner of the player's progress and of the game's tuning tables. It lives on an object kept
// across scene loads, loads the record from "Load.json" when it is created (bringing saves of the
// earlier layout up to date), and rewrites the whole file whenever the record changes. Everyone
// else changes `inst->player` in place and then calls Save_Data().
//
// The file is replaced crash-safely and kept open between saves, since every collected coin
// saves; the pause's save opens the path afresh, so a file deleted or replaced under the running
// game gets the record back. Beside it a durable checkpoint, "Load.checkpoint.json", is written
// off the main thread on every pause and at most every few seconds of play while the record
// changes, so a power cut that loses the unsynced save loses at most those seconds; before the
// first save of a run rewrites the file in place (and while no checkpoint of the run is on disk)
// one is written and waited for, so the save is never the only copy while it is rewritten.
//
// Loading: a missing save beside a checkpoint that holds a record loads the checkpoint and writes
// the save again, with one line saying so. Each member is read on its own: one of the wrong type
// (or out of its range) reads as its default (or the nearest end of its range) with one warning
// naming it, and the file as it was is kept aside. A file that cannot be parsed at all (or is not
// a regular file, or is larger than a save can be) is moved aside to "Load.corrupt.json" (or the
// first free "Load.corrupt-N.json") and play goes on from the checkpoint when that holds a record,
// else from the record the component holds, with one error line saying which. A save (or the
// checkpoint it would fall back on) that cannot be read at all, for want of permission or of a
// system resource, is neither replaced nor set aside: play goes on from memory, nothing of the
// run is written, and one error line says so. A save of the earlier layout is kept aside before
// it is brought up to date, with one line saying what carried over. Values past what play can
// reach (stages past the authored ones or the field's, count levels past the price table, lists
// longer than the stage count, extra cats past a box's seats, negative levels) are clamped with
// one warning line each kind. A save that cannot be written is reported once until a save
// succeeds again, and the record in memory stays authoritative.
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

  // Where the record now in `player` came from: the file read (empty for the record the
  // component holds) and the copy of it kept aside, when one was.
  struct Source {
    std::string path;
    std::string keptAs;
  };

  static std::string SavePath();
  static std::string CheckpointPath();
  /// Brings a save of the earlier layout up to date, keeping the record as it was aside.
  void Migrate();
  /// Reads the save, or what stands in for it, into `player`.
  Source ReadRecord();
  /// Clamps, bounds and extends the record just read, then saves it.
  void FinishLoad();
  Source FromCheckpoint();
  /// Reads the checkpoint into `copy` and plays its record when it holds one; false when not.
  bool TakeCheckpoint(platform::FileText& copy);
  Source Unreadable(const std::string& reason);
  Source Recover(const std::string& reason);
  void ExtendStageLists();
  /// Cuts the record to what play reaches, with one warning line when anything changed.
  void BoundLevels();
  void Clamp(int stages, int focusable, const std::string& limit);
  /// Raises negative upgrade levels and cat counts to 0, with one warning line when any was.
  void RaiseNegativeLevels();
  /// Lowers every stage's extra cats to `extraSeats`; true when one changed (one warning line).
  bool ClampExtraCats(int extraSeats);
  void Checkpoint();
  /// Writes the checkpoint and waits for it to be on disk.
  void HoldCheckpoint();
  void ReportCheckpoint(bool written);

  KeptFiles files_;
  std::string saveText_;            // reused for every save
  bool saveFailing_ = false;        // the last save failed and was reported
  bool saveBlocked_ = false;        // a file that may hold the record cannot be replaced this run
  bool checkpointDue_ = false;      // the record changed since the last checkpoint
  bool checkpointFailing_ = false;  // the last checkpoint failed and was reported
  bool checkpointHeld_ = false;     // a checkpoint of this run was written and waited for
  bool checkpointPending_ = false;  // a copy was started whose result is not yet reported
  double checkpointAt_ = -1e300;    // real-time clock at the last checkpoint
};

}  // namespace catbox
