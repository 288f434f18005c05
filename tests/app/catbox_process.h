#pragma once
// Runs the built catbox executable as a child process and captures what it prints.
#include <string>
#include <vector>

namespace catbox_test {

/// What one run of the executable printed and returned.
struct RunResult {
  int status = -1;  ///< the exit status, or -1 when it did not exit normally
  std::string out;  ///< standard output
  std::string err;  ///< standard error
};

/// Runs catbox with `args` (the program name is added) and `input` on its standard input, and
/// waits for it.
RunResult RunCatbox(const std::vector<std::string>& args, const std::string& input = "");

/// A fresh empty folder under the test temporary directory; removed by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }  ///< the folder
  std::string File(const std::string& name) const;   ///< a path inside the folder
  /// Writes `text` to the file `name` inside the folder and returns its path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

/// The whole content of a file, or an empty string when it cannot be read.
std::string ReadFile(const std::string& path);
/// The lines of `text` without their newlines.
std::vector<std::string> Lines(const std::string& text);

}  // namespace catbox_test
