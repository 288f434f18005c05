/*
 * Opens an SDL window with a GL context and tears both down again. Open goes through display
 * check, video subsystem, window, context and version check, and a failure after the subsystem has
 * started goes through Close to undo the earlier steps. Present and the size queries use the
 * window handle unchecked, so they belong between a successful Open and Close.
 */
#include "platform/desktop/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace desktop {

Window::~Window() { Close(); }

bool Window::Open(const WindowDef& def, std::string& why) {
  Close();
  // SDL would fall back to an off-screen surface nobody sees; without a display server (or a
  // driver chosen on purpose) the game runs headless instead.
  const auto set = [](const char* name) {
    // A variable set to an empty string counts as not set.
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  // Unless a driver is chosen on purpose, only a display server will do: SDL would otherwise
  // fall back to its off-screen driver when the server cannot be reached, and play unseen.
  if (!set("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (set("SDL_VIDEODRIVER")) {
      why = std::string("no display (") + SDL_GetError() + ")";
    } else {
      why = "no display (no display server answers at";
      if (set("DISPLAY")) why += std::string(" DISPLAY=") + SDL_getenv("DISPLAY");
      if (set("WAYLAND_DISPLAY"))
        why += std::string(" WAYLAND_DISPLAY=") + SDL_getenv("WAYLAND_DISPLAY");
      why += ")";
    }
    return false;
  }
  // Set only once the subsystem has started, so that Close balances exactly this start.
  videoStarted_ = true;
  // SDL reads these attributes when it creates the window and context, so they must come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             def.width, def.height, flags);
  if (!window_) {
    // The message is built before Close, whose SDL calls could replace the error text.
    why = std::string("cannot open a window (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  // Needs the context just made current. The version is ten times the major number plus the minor,
  // so 3.2 gives 32 and is refused.
  if (epoxy_gl_version() < 33) {
    why = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
          std::to_string(epoxy_gl_version() % 10) + " is below 3.3";
    Close();
    return false;
  }
  vsync_ = def.vsync && SDL_GL_SetSwapInterval(1) == 0;
  // Covers a wait that was not requested as well as one the driver refused.
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  glVersion_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return true;
}

// Releases in reverse order of creation: context, window, subsystem. Each step tests its own
// state, so this works after a partly finished Open and when called twice.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  vsync_ = false;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

int Window::refreshHz() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // `mode` is filled only when the second call succeeds, so it is not read otherwise.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Window::Size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace desktop
