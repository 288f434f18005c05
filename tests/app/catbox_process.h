#pragma once
// Runs the built catbox executable as a child process and captures what it prints.
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace catbox_test {

/// What one run of the executable printed and returned.
struct RunResult {
  int status = -1;  ///< the exit status, or -1 when it did not exit normally
  std::string out;  ///< standard output
  /// Standard error after its first line when that line says which front end runs; else all of it.
  std::string err;
  /// The first line of standard error (without its newline) when it says which front end runs
  /// ("catbox: ... headless: ..." or "catbox: ... in a window (...)"); empty when none ran.
  std::string frontEnd;
};

/// Runs catbox with `args` (the program name is added) and `input` on its standard input, and
/// waits for it.
RunResult RunCatbox(const std::vector<std::string>& args, const std::string& input = "");

/// A catbox run whose standard input and output are pipes, for scripts driven line by line.
class LiveCatbox {
 public:
  /// Starts catbox with `args` (the program name is added).
  explicit LiveCatbox(const std::vector<std::string>& args);
  /// Closes the pipes and waits for the process, if Finish did not.
  ~LiveCatbox();
  LiveCatbox(const LiveCatbox&) = delete;
  LiveCatbox& operator=(const LiveCatbox&) = delete;

  /// Writes `text` to the process's standard input.
  void Send(const std::string& text);
  /// The next line of standard output, without its newline; empty when none came within
  /// `seconds` or the output ended.
  std::string ReadLine(double seconds = 60.0);
  /// Closes standard input, waits for the exit and returns the status (-1: no normal exit).
  int Finish();
  int pid() const { return pid_; }  ///< the process

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

using testing_support::ReadFile;
using testing_support::TempDir;

/// The lines of `text` without their newlines.
std::vector<std::string> Lines(const std::string& text);

}  // namespace catbox_test
