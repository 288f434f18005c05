#pragma once
// Files of the per-app persistent data folder: whole-file read and write, existence, and
// crash-safe replacement of small records.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Files {
 public:
  static const std::string& persistentDataPath();          ///< the data folder
  static void SetPersistentDataPath(std::string path);     ///< chosen by the front end
  static std::string DefaultDataPath();                    ///< $XDG_DATA_HOME/catbox or ~/.local/share/catbox
  static std::string Combine(std::string_view a, std::string_view b);  ///< "a/b"
  static bool Exists(const std::string& path);             ///< true when the file exists
  static std::optional<std::string> ReadAllText(const std::string& path);  ///< null if unreadable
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
