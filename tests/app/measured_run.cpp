/*
 * Starts a child with its standard streams bound to files in a temporary folder, waits for it, and
 * turns its wait status and resource usage into one result. Files rather than pipes mean a child
 * printing a lot cannot block on a full pipe while the parent sits waiting.
 */
#include "measured_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "support/temp_dir.h"

extern char** environ;

namespace catbox_test {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

MeasuredRun RunMeasured(const std::vector<std::string>& args, const std::string& input) {
  testing_support::TempDir capture;
  const std::string inPath = capture.Write("stdin", input);
  const std::string outPath = capture.File("stdout");
  const std::string errPath = capture.File("stderr");
  // argv needs writable, null-terminated char pointers, so they point into this copy, which must
  // not change until the spawn returns.
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawnp returns the error number itself instead of setting errno.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + storage[0]);

  int wstatus = 0;
  // wait4 gives the usage of the child it reaps; RUSAGE_CHILDREN would mix in earlier ones.
  rusage usage{};
  ::wait4(pid, &wstatus, 0, &usage);
  MeasuredRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Exit code 3 gives status 3 and signal 0; death by SIGKILL gives -1 and 9.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  run.peakKiB = usage.ru_maxrss;
  const auto secondsOf = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  run.out = testing_support::ReadFile(outPath);
  run.err = testing_support::ReadFile(errPath);
  return run;
}

}  // namespace catbox_test
