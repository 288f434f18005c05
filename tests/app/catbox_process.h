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
  std::string err;  ///< standard error
};

/// Runs catbox with `args` (the program name is added) and `input` on its standard input, and
/// waits for it.
RunResult RunCatbox(const std::vector<std::string>& args, const std::string& input = "");

using testing_support::ReadFile;
using testing_support::TempDir;

/// The lines of `text` without their newlines.
std::vector<std::string> Lines(const std::string& text);

}  // namespace catbox_test
