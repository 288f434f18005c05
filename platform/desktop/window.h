#pragma once
// The SDL2 window with its OpenGL 3.3 core context.
//
// [X] portrait window, resizable, high-DPI aware; drawable size read every frame
// [X] OpenGL 3.3 core context through SDL, entry points through libepoxy
// [X] refuses (with the reason) when there is no display or the context is below 3.3
// [ ] one window per process; no full-screen switch
#include <string>

struct SDL_Window;

namespace desktop {

/// How the window opens.
struct WindowDef {
  int width = 540;      ///< window width in screen coordinates
  int height = 960;     ///< window height in screen coordinates
  bool vsync = true;    ///< wait for the display's refresh on each present
  bool hidden = false;  ///< open without showing (benchmarks)
  std::string title = "catbox";
};

class Window {
 public:
  Window() = default;
  ~Window();  ///< closes the window and its context
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its context; on failure returns false with `why` saying what is
  /// missing (no display, no OpenGL 3.3 core) and leaves nothing open.
  bool Open(const WindowDef& def, std::string& why);
  void Close();  ///< closes the window and its context (nothing when not open)
  bool open() const { return window_ != nullptr; }  ///< true between Open and Close
  void Present();  ///< shows the frame drawn since the last present
  /// The window's size in screen coordinates (pointer events use these).
  void Size(int& width, int& height) const;
  /// The size of the drawing surface in pixels (larger than Size on high-DPI displays).
  void DrawableSize(int& width, int& height) const;
  SDL_Window* sdl() const { return window_; }   ///< the SDL window (the debug overlay needs it)
  void* glContext() const { return context_; }  ///< the SDL GL context
  const std::string& glVersion() const { return glVersion_; }    ///< the context's version string
  const std::string& glRenderer() const { return glRenderer_; }  ///< the GL renderer's name
  /// True when the driver took the request to wait for the display's refresh on each present.
  bool vsync() const { return vsync_; }
  /// The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
  int refreshHz() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  std::string glVersion_;
  std::string glRenderer_;
};

}  // namespace desktop
