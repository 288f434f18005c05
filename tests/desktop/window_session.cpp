/*
 * Runs the game as a child process with its standard streams on temporary files, drives its X
 * window through xdotool and xprop shell commands, and decodes screenshots to RGB pixels. A
 * session goes from Start, which sets the pid, to WaitForWindow, which sets the window id that the
 * input methods put in their commands, and ends with Finish. Output is read back only once the
 * process has ended, so a chatty child cannot block on a full pipe.
 */
#include "window_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace desktop_test {

namespace {

// Runs a command and returns its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  // With the trailing newline gone, a window id can be spliced into the middle of a later command,
  // and blank output counts as empty.
  return out;
}

}  // namespace

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

Rgb Picture::At(int x, int y) const {
  // Three bytes a pixel, row after row: in a picture 270 wide, (5, 2) starts at byte (2 * 270 + 5)
  // * 3 = 1635. The point must lie inside the picture, as no bounds are checked here.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
}

double Picture::Share(int x0, int y0, int x1, int y1, Rgb c, int tolerance) const {
  long hits = 0, all = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb p = At(x, y);
      ++all;
      // The limits are inclusive and each channel is judged alone: red 194 with tolerance 45
      // accepts 149 to 239.
      if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
          std::abs(p.b - c.b) <= tolerance)
        ++hits;
    }
  }
  // An empty rectangle gives 0 instead of dividing by zero.
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

int Picture::Colours(int x0, int y0, int x1, int y1) const {
  std::set<int> seen;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = At(x, y);
      seen.insert((p.r << 16) | (p.g << 8) | p.b);
    }
  return static_cast<int>(seen.size());
}

bool ReadPicture(const std::string& path, Picture& out) {
  int w = 0, h = 0, channels = 0;
  // The final 3 forces RGB whatever the file holds, which is the layout At indexes.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(data);
  return true;
}

void WindowSession::Start(const std::vector<std::string>& args, const std::string& input) {
  const std::string in = files_.Write("stdin", input);
  const std::string out = files_.File("stdout"), err = files_.File("stderr");
  std::vector<std::string> storage = {CATBOX_BINARY};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `storage`, which must not change until the spawn has
  // returned.
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  // Released before the check, so the throw leaks nothing.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + storage[0]);
}

std::string WaitForWindowOf(int pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Until the window is mapped the search finds nothing and the loop polls again; of several
    // windows the first is taken.
    const std::string window = Output("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                                      " 2>/dev/null | head -1");
    if (!window.empty()) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

void ClickWindow(const std::string& window, int x, int y) {
  // Press and release in different frames, as a player's click is, after a pause over the point:
  // the debug overlay's buttons take a press only over a button they already saw the pointer on.
  Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
         std::to_string(y) + " sleep 0.15 mousedown 1 sleep 0.12 mouseup 1");
}

bool WindowSession::WaitForWindow(double seconds) {
  window_ = WaitForWindowOf(pid_, seconds);
  return !window_.empty();
}

void WindowSession::Click(int x, int y) { ClickWindow(window_, x, y); }

void WindowSession::Key(const std::string& key) {
  Output("xdotool key --window " + window_ + " " + key);
}

void WindowSession::Xdotool(const std::string& command) {
  Output("xdotool " + command + " " + window_);
}

void WindowSession::SetAtomProperty(const std::string& name, const std::string& value) {
  Output("xprop -id " + window_ + " -f " + name + " 32a -set " + name + " " + value);
}

SessionResult WindowSession::Finish(double seconds) {
  SessionResult r;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int wstatus = 0;
  // WNOHANG makes waitpid return 0 while the child runs. The pid test matters because waitpid(-1)
  // would reap any child.
  while (pid_ > 0 && waitpid(pid_, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The pid is reaped and may be reused, so the destructor must not signal it.
  pid_ = -1;
  // Death by a signal, the timeout's SIGKILL included, reads as -1.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = testing_support::ReadFile(files_.File("stdout"));
  r.err = testing_support::ReadFile(files_.File("stderr"));
  return r;
}

WindowSession::~WindowSession() {
  // Reached with a live child when a test leaves early, as a failed ASSERT does; the folder in
  // `files_` outlasts this body.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace desktop_test
