#pragma once
// Runs the catbox executable with a window in the test's display server (tests run under
// xvfb-run), clicks into it with xdotool as a player would, and reads the PNG it wrote.
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace desktop_test {

/// True when a display server is there to open windows in (DISPLAY is set).
bool HaveDisplay();

/// An RGB colour of a picture.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

/// A PNG's pixels, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const;  ///< the pixel x from the left, y from the top
  /// The share (0..1) of pixels of the rectangle [x0, x1) × [y0, y1) close to `c` (each channel
  /// within `tolerance`).
  double Share(int x0, int y0, int x1, int y1, Rgb c, int tolerance) const;
  /// The number of distinct colours in the rectangle (more than a few: something is drawn).
  int Colours(int x0, int y0, int x1, int y1) const;
};

/// Reads a PNG; false when it cannot be read.
bool ReadPicture(const std::string& path, Picture& out);

/// The X window of process `pid` once it is on the screen (at most `seconds`); empty when it
/// never came.
std::string WaitForWindowOf(int pid, double seconds);
/// Presses and releases the left button at point (x, y) of X window `window`, 0.12 s apart.
void ClickWindow(const std::string& window, int x, int y);

/// What a finished run printed and returned.
struct SessionResult {
  int status = -1;
  std::string out, err;
};

/// One catbox process with a window.
class WindowSession {
 public:
  /// Starts catbox with `args` (program name added) and `input` on its standard input.
  void Start(const std::vector<std::string>& args, const std::string& input = "");
  /// Waits until the window is on the screen (at most `seconds`); false when it never came.
  bool WaitForWindow(double seconds);
  /// Presses and releases the left button at window point (x, y), in separate frames.
  void Click(int x, int y);
  void Key(const std::string& key);  ///< presses a key in the window
  /// Runs the xdotool `command` on the window ("windowunmap" runs "xdotool windowunmap W").
  void Xdotool(const std::string& command);
  /// Sets the X property `name` of the window to the atoms `value` with xprop (as a window
  /// manager does: "_NET_WM_STATE" to "_NET_WM_STATE_HIDDEN" marks the window minimised).
  void SetAtomProperty(const std::string& name, const std::string& value);
  int pid() const { return pid_; }  ///< the process
  /// Waits for the process to end (killing it after `seconds`) and returns what it printed.
  SessionResult Finish(double seconds);
  ~WindowSession();

 private:
  testing_support::TempDir files_;
  int pid_ = -1;
  std::string window_;
};

}  // namespace desktop_test
