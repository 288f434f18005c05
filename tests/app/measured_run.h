#pragma once
// Runs a program to its end and measures it: wall time, the peak resident memory of that one
// process (not of every child the test binary has waited for) and how it ended. For runs of the
// executable under a wrapper (a lowered user, a resource limit) or a shell that changes the data
// folder while the game runs.
#include <string>
#include <vector>

namespace catbox_test {

/// What one measured run printed, how it ended and what it cost.
struct MeasuredRun {
  int status = -1;     ///< the exit status, or -1 when it did not exit normally
  int signal = 0;      ///< the signal that ended it, when one did
  std::string out;     ///< standard output
  std::string err;     ///< standard error
  double seconds = 0;  ///< wall time from start to exit
  /// Processor time the process used (user and system): unlike the wall time, it does not grow
  /// with what else the machine runs.
  double cpuSeconds = 0;
  long peakKiB = 0;  ///< the process's peak resident memory
};

/// True when `program` is found on PATH.
bool OnPath(const std::string& program);

/// Runs `argv` (argv[0] is looked up on PATH) with `input` on standard input and waits for it.
MeasuredRun RunMeasured(const std::vector<std::string>& argv, const std::string& input = "");

/// True in a build with AddressSanitizer, whose runs are far slower and larger than a player's.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace catbox_test
