#pragma once
// Files of the per-app persistent data folder: bounded whole-file reads of regular files,
// whole-file write, existence, and crash-safe replacement of small records.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The outcome of a bounded read: the file's text, or why there is none.
struct FileText {
  enum class Status { kRead, kMissing, kNotRegular, kTooLarge, kUnreadable };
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
  /// Replaces the file's content through a temporary file renamed over it; false on failure.
  static bool WriteAllTextAtomic(const std::string& path, std::string_view text);
  /// Renames a file; false on failure.
  static bool Move(const std::string& from, const std::string& to);
};

/// Keeps one small text file open and replaces its whole content crash-safely at close to the
/// cost of a single write: the new text, padded with trailing whitespace to the file's length,
/// goes out in one write at offset 0 that stays within one page, which a killed process either
/// completed or never started. Text that would grow the file, or that is larger than a page,
/// goes through a temporary file and a rename instead.
class RecordFile {
 public:
  explicit RecordFile(std::string path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  const std::string& path() const { return path_; }  ///< the file's path
  /// Replaces the file's content with `text` (callers must accept trailing whitespace on read).
  bool Write(std::string_view text);
  void Close();  ///< closes the kept descriptor

 private:
  std::string path_;
  int fd_ = -1;
  std::size_t length_ = 0;
  std::string buffer_;
};

}  // namespace platform
