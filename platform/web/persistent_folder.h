#pragma once
// The persistent data folder of the page: a folder of Emscripten's file system that the page
// mounted on IndexedDB (IDBFS) and filled from it before the game started. Files written into it
// live in memory until a sync copies the folder into IndexedDB; the front end starts one before
// each frame's input is read whenever a file changed, and at once on every pause.
//
// [X] a sync starts only when a file's name, size or time changed since the last one began
// [X] a sync asked for while one runs follows it, so the newest files always reach IndexedDB
// [ ] IndexedDB writes finish after the frame that started them: a tab closed within that moment
//     keeps the copy before
#include <string>
#include <utility>

namespace web {

class PersistentFolder {
 public:
  /// The folder at `path` of the page's file system (mounted by the page; empty: none).
  void Open(std::string path) { path_ = std::move(path); }
  bool open() const { return !path_.empty(); }  ///< true when a folder was given
  void SyncIfChanged();  ///< starts a sync when a file of the folder changed since the last one
  void Sync();           ///< starts a sync now (or right after the one running)

 private:
  std::string path_;
};

}  // namespace web
