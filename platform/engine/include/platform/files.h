#pragma once
// Files of the per-app persistent data folder: bounded whole-file reads of regular files,
// whole-file write, existence, crash-safe replacement of small records, and the lock that keeps
// one process per data folder.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The outcome of a bounded read: the file's text, or why there is none.
struct FileText {
  /// kResource: the system is short of something (descriptors, memory) or was interrupted; the
  /// file itself may be fine and must be neither replaced nor set aside.
  enum class Status { kRead, kMissing, kNotRegular, kTooLarge, kUnreadable, kResource };
  Status status = Status::kMissing;
  std::string text;    ///< the whole content when read
  std::string reason;  ///< why it was not read, as a clause: "it is not a regular file"
  explicit operator bool() const { return status == Status::kRead; }
};

class Files {
 public:
  /// Size limit of small records kept in the data folder (saves, preferences, keys).
  static constexpr std::size_t kRecordLimit = std::size_t{1} << 20;
  /// Size limit of authored files (assets, profiles, scripts).
  static constexpr std::size_t kAuthoredLimit = std::size_t{16} << 20;

  static const std::string& persistentDataPath();       ///< the data folder
  static void SetPersistentDataPath(std::string path);  ///< chosen by the front end
  static std::string DefaultDataPath();  ///< $XDG_DATA_HOME/catbox or ~/.local/share/catbox
  static std::string Combine(std::string_view a, std::string_view b);  ///< "a/b"
  static bool Exists(const std::string& path);  ///< true when the file exists
  /// Reads a whole regular file of at most `maxBytes`, never blocking on a FIFO or a device and
  /// never allocating more than the limit; anything else comes back with its reason.
  static FileText ReadRegularFile(const std::string& path, std::size_t maxBytes);
  /// The text of a regular file of at most kAuthoredLimit; null for anything else.
  static std::optional<std::string> ReadAllText(const std::string& path);
  /// Replaces the file's content through a temporary file of its own renamed over it; false on
  /// failure.
  static bool WriteAllTextAtomic(const std::string& path, std::string_view text);
  /// Renames a file; false on failure.
  static bool Move(const std::string& from, const std::string& to);
  /// Moves a file that cannot be used out of the way, keeping it for inspection, to the first free
  /// name of "<stem>.corrupt<ext>", "<stem>.corrupt-2<ext>", ... in its folder; returns the name
  /// taken, or null when it cannot be moved.
  static std::optional<std::string> MoveAside(const std::string& path);

  /// The lock file in a data folder that one process holds (see LockDataFolder).
  static constexpr const char* kLockFileName = "catbox.lock";
  /// The outcome of taking a data folder.
  enum class FolderLock { kTaken, kInUse, kUnavailable };
  /// Takes `folder` for this process with an advisory lock on its "catbox.lock", which the
  /// kernel releases when the process ends however it ends, and then removes the temporary files
  /// that a process which died while writing left there. kInUse: another process holds it;
  /// kUnavailable: no lock file can be opened there (`why` says why). Taking the folder already
  /// held again is kTaken; taking another one lets the first go.
  static FolderLock LockDataFolder(const std::string& folder, std::string& why);
};

/// Keeps one small text file open and replaces its whole content crash-safely to the cost of a
/// single write: the new text, padded with trailing whitespace to the file's length, goes out in
/// one write at offset 0 that stays within one page, which a killed process either completed or
/// never started. Each kept file has the rest of its page reserved on disk, so a record that
/// grows within the page is written in place too, even on a full disk. Text larger than the
/// page, or than the room a file system could reserve, goes through a temporary file of its own
/// and a rename instead; when the path is a symbolic link, that happens beside the file it
/// points to, which is replaced, so the link stays. A write the disk refuses part of (full, over
/// quota, an I/O error) puts the earlier bytes back, so the file keeps the previous record whole;
/// when even that fails the file is emptied rather than left holding a mix of two records. A file
/// deleted, replaced, rewritten or moved away by someone else is noticed by the first write at
/// least a second of the real-time clock after the last check, and the text goes to the path again,
/// recreating its folder when that was deleted.
class RecordFile {
 public:
  explicit RecordFile(std::string path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  const std::string& path() const { return path_; }  ///< the file's path
  /// Replaces the file's content with `text` (callers must accept trailing whitespace on read).
  bool Write(std::string_view text);
  /// Makes the next Write look at the path first, however recently it last did.
  void CheckPathNow();
  void Close();  ///< closes the kept descriptor

 private:
  void Open();
  bool StillAtPath();
  bool WriteInPlace(std::string_view text);
  bool Replace(std::string_view text);
  std::string Target() const;
  void Keep(int fd);

  std::string path_;
  int fd_ = -1;
  std::size_t length_ = 0;
  std::size_t room_ = 0;  // the longest text an in-place write may take: 0 beyond a page
  unsigned long long device_ = 0, inode_ = 0;  // the kept file's identity
  double pathCheckedAt_ = 0;
  std::string buffer_;   // the next content, padded
  std::string written_;  // what the file holds; empty when not known
  std::string temp_;     // the name of the last temporary file
};

/// Keeps a durable copy of a record beside it, for recovery after a power cut. Each copy is
/// written on a worker thread to a temporary file of its own that is synced and renamed over the
/// copy, and then the folder is synced, so the copy on disk is always a whole record and the
/// caller's thread never waits for the disk while the previous copy is done. One copy is written at
/// a time; each result comes back on the caller's thread, from the next Write or from Wait.
class CheckpointFile {
 public:
  explicit CheckpointFile(std::string path);
  ~CheckpointFile();  ///< waits for the copy being written
  CheckpointFile(const CheckpointFile&) = delete;
  CheckpointFile& operator=(const CheckpointFile&) = delete;
  const std::string& path() const { return path_; }  ///< the copy's path
  /// Waits for the copy being written, then starts writing `text`; returns the waited-for copy's
  /// result (true when there was none).
  bool Write(std::string_view text);
  /// Waits for the copy being written; false when it could not be written.
  bool Wait();
  /// Why the last copy that failed could not be written ("No space left on device").
  const std::string& error() const { return error_; }

 private:
  struct Worker;
  std::string path_;
  std::string error_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace platform
