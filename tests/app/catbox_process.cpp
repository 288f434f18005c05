/*
 * Starts the catbox executable with posix_spawn in two ways. RunCatbox redirects the three
 * standard streams to files, waits for the exit and reads the files back, so the amount of output
 * cannot block the child. LiveCatbox connects pipes to standard input and output, so a test can
 * alternate Send and ReadLine while the child runs, and Finish then collects the status. Both
 * report -1 for a child that did not exit normally.
 */
#include "catbox_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace catbox_test {

RunResult RunCatbox(const std::vector<std::string>& args, const std::string& input) {
  // Holds the three stream files and has to last until both outputs have been read back below.
  TempDir capture;
  const std::string inPath = capture.Write("stdin", input);
  const std::string outPath = capture.File("stdout");
  const std::string errPath = capture.File("stderr");
  std::vector<std::string> argv_storage = {CATBOX_BINARY};
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_storage, which must not change from here until the spawn; the
  // null pointer after them ends the list, as exec requires.
  for (std::string& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  // The path is used as it is, without a PATH search. Failure comes back as the return value, not
  // through errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv_storage[0]);

  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  // The first line is split off only when it is complete and has one of the two front-end phrases.
  // Other lines that start with "catbox: ", such as "catbox: cannot read the script ...", stay in
  // err.
  const std::size_t end = result.err.find('\n');
  const std::string first = result.err.substr(0, end);
  if (end != std::string::npos && first.starts_with("catbox: ") &&
      (first.find(" headless: ") != std::string::npos ||
       first.find(" in a window (") != std::string::npos)) {
    result.frontEnd = first;
    result.err.erase(0, end + 1);
  }
  return result;
}

LiveCatbox::LiveCatbox(const std::vector<std::string>& args) {
  int toChild[2], fromChild[2];
  if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("no pipe");
  std::vector<std::string> argv_storage = {CATBOX_BINARY};
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  // The child must not keep the write end of its own input, or it would never see end of file
  // after the parent closes its copy. Standard error is not redirected and goes where the test's
  // own goes.
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (spawned != 0) throw std::runtime_error("cannot start " + argv_storage[0]);
  // Set only after a successful spawn; a positive pid_ means there is a child still to be waited
  // for.
  pid_ = pid;
  ::signal(SIGPIPE, SIG_IGN);  // a child that stopped reading must fail a test, not kill it
}

LiveCatbox::~LiveCatbox() {
  // A child that Finish has not collected is killed first, so the wait inside Finish cannot hang
  // on one that is still running.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Finish();
  }
  if (out_ >= 0) ::close(out_);
}

void LiveCatbox::Send(const std::string& text) {
  // Does nothing once Finish has closed the input; a short write counts as a failure.
  if (in_ >= 0 && ::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("cannot write to catbox");
}

std::string LiveCatbox::ReadLine(double seconds) {
  for (;;) {
    // One read may bring several lines or part of one. After "a\nb" arrives, "a" is returned and
    // "b" waits in pending_ for its newline.
    if (std::size_t newline = pending_.find('\n'); newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    pollfd ready{out_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(seconds * 1000)) <= 0) return "";
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return "";
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

int LiveCatbox::Finish() {
  // Closing the input first lets a child that reads to end of file leave, so the wait below can
  // end.
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  if (pid_ <= 0) return -1;
  int wstatus = 0;
  waitpid(pid_, &wstatus, 0);
  // Marks the child as collected: a second Finish returns -1 and the destructor kills nothing.
  pid_ = -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace catbox_test
