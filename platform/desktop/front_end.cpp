#include "platform/desktop/front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio.h"
#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/desktop/advert_cards.h"
#include "platform/desktop/game_area.h"
#include "platform/desktop/screenshot.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace desktop {

namespace {

// Ticks are unsigned, so `from` must not be later than `to`.
double Milliseconds(std::uint64_t from, std::uint64_t to) {
  return static_cast<double>(to - from) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The cast through unsigned char matters, since tolower is undefined for negative values, which
// bytes of non-ASCII key names can be.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// The display the window opened on, as the video driver names it ("x11 display :0").
std::string DisplayName() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "unknown";
  const char* display = SDL_getenv(name == "wayland" ? "WAYLAND_DISPLAY" : "DISPLAY");
  return name + " display" +
         (display && *display && (name == "x11" || name == "wayland") ? std::string(" ") + display
                                                                      : std::string());
}

}  // namespace

FrontEnd::~FrontEnd() { Close(); }

bool FrontEnd::Open(const FrontEndDef& def, std::string& why, std::string& notes) {
  def_ = def;
  log_ = platform::LogCollector(def.keepLog, def.echoLog, def.logKept);
  haptics_.SetCapacity(def.hapticsKept);
  if (!window_.Open(def.window, why)) return false;
  std::string error;
  FrameRendererDef rendererDef;
  rendererDef.assetsDir = def.assetsDir;
  rendererDef.fontPath = def.fontPath;
  renderer_ = std::make_unique<FrameRenderer>();
  if (!renderer_->Init(rendererDef, error)) {
    why = "cannot set the renderer up: " + error;
    Close();
    return false;
  }
  overlay_.Init(window_);
  if (audio_.Open(def.assetsDir + "/audio", error)) platform::AudioListener::SetBackend(&audio_);
  platform::Haptics::SetBackend(&haptics_);
  platform::Log::AddSink(&log_);
  // The swap waits for the display only where vsync is kept to; the pacer holds the rest (and a
  // vsync the driver accepts but does not wait for) to the period.
  const int refresh = window_.refreshHz();
  pacer_.SetPeriod(def.fixedDt > 0.0 ? 0.0 : PresentPeriod(window_.vsync(), refresh));
  notes = DisplayName() + ", window: " + std::to_string(def.window.width) + "x" +
          std::to_string(def.window.height) + ", OpenGL " + window_.glVersion() + " (" +
          window_.glRenderer() + "), " + (window_.vsync() ? "vsync" : "no vsync") +
          (refresh > 0 ? " on a " + std::to_string(refresh) + " Hz display" : std::string()) +
          (def.fixedDt > 0.0 ? std::string()
                             : ", at most " + std::to_string(std::lround(1.0 / pacer_.period())) +
                                   " frames a second") +
          "; " + error;
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

// Backends are cleared only if they are still this object's, leaving a replacement in place. The
// overlay and renderer are released before the window, because their GL objects need its context.
void FrontEnd::Close() {
  platform::Log::RemoveSink(&log_);
  if (platform::Haptics::backend() == &haptics_) platform::Haptics::SetBackend(nullptr);
  if (platform::AudioListener::backend() == &audio_) platform::AudioListener::SetBackend(nullptr);
  audio_.Close();
  overlay_.Shutdown();
  renderer_.reset();
  window_.Close();
}

// Moves from SDL's top-left window units to bottom-left drawable pixels, aiming at the middle of
// the unit. In a 540 by 960 window with a 1080 by 1920 drawable, (0, 0) becomes (1, 1919).
platform::Vec2 FrontEnd::WindowPixel(int windowX, int windowY) const {
  int w = 1, h = 1, pw = 1, ph = 1;
  window_.Size(w, h);
  window_.DrawableSize(pw, ph);
  return platform::Vec2((static_cast<float>(windowX) + 0.5f) * static_cast<float>(pw) /
                            static_cast<float>(std::max(1, w)),
                        (static_cast<float>(h - windowY) - 0.5f) * static_cast<float>(ph) /
                            static_cast<float>(std::max(1, h)));
}

platform::Vec2 FrontEnd::DrawableSize() const {
  int pw = 1, ph = 1;
  window_.DrawableSize(pw, ph);
  return platform::Vec2(static_cast<float>(pw), static_cast<float>(ph));
}

platform::Vec2 FrontEnd::UiPoint(int windowX, int windowY) const {
  const platform::Vec2 window = DrawableSize();
  const platform::Vec2 screen(static_cast<float>(platform::Input::screenWidth()),
                              static_cast<float>(platform::Input::screenHeight()));
  const GameArea area =
      GameAreaOf(static_cast<int>(window.x), static_cast<int>(window.y), screen.x / screen.y);
  return GamePoint(area, screen, WindowPixel(windowX, windowY));
}

platform::Vec2 FrontEnd::ScreenToWindow(platform::Vec2 screen) const {
  const platform::Vec2 window = DrawableSize();
  const platform::Vec2 size(static_cast<float>(platform::Input::screenWidth()),
                            static_cast<float>(platform::Input::screenHeight()));
  const GameArea area =
      GameAreaOf(static_cast<int>(window.x), static_cast<int>(window.y), size.x / size.y);
  return platform::Vec2(static_cast<float>(area.x), static_cast<float>(area.y)) +
         screen * platform::Vec2(static_cast<float>(area.width), static_cast<float>(area.height)) /
             size;
}

void FrontEnd::UpdateScreenSize() {
  int w = 1, h = 1;
  window_.Size(w, h);
  // The screen takes the window's shape around the one the UI is authored on, so that every
  // element stays on it whatever the window's shape.
  const platform::EngineDef authored;
  const ScreenSize screen =
      ScreenOfWindow(w, h, ScreenSize{authored.screenWidth, authored.screenHeight});
  if (screen.width != platform::Input::screenWidth() ||
      screen.height != platform::Input::screenHeight())
    platform::EngineBackend::SetScreenSize(screen.width, screen.height);
}

void FrontEnd::Quit() {
  if (quit_) return;
  // Leaving is the last moment the game can save what the player did.
  if (def_.playerInput && !outOfSight_) platform::EngineBackend::NotifyPause(true);
  quit_ = true;
}

void FrontEnd::WindowEvent(int event) {
  switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
      Quit();
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      const bool focused = event == SDL_WINDOWEVENT_FOCUS_GAINED;
      if (!def_.playerInput || focused == focused_) return;
      focused_ = focused;
      platform::EngineBackend::NotifyFocus(focused);
      return;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: {
      // Without a window manager an unmapped window is only hidden; with one, minimising also
      // hides it: either way the game is out of sight once, and back once.
      const bool out = event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_HIDDEN;
      if (out == outOfSight_ || quit_) return;
      outOfSight_ = out;
      if (def_.playerInput) platform::EngineBackend::NotifyPause(out);
      return;
    }
    default:
      return;
  }
}

void FrontEnd::PollEvents() {
  // The engine's UI input step clicks the button under the released pointer.
  if (releasePending_) {
    releasePending_ = false;
    pointerDown_ = false;
    platform::EngineBackend::InjectPointer(false, pointer_);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (overlay_.HandleEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        Quit();
        break;
      case SDL_WINDOWEVENT:
        WindowEvent(e.window.event);
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_q) {
          Quit();
          break;
        }
        if (def_.playerInput) platform::EngineBackend::InjectKey(KeyName(e.key.keysym.sym));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || !def_.playerInput) break;
        pointer_ = UiPoint(e.button.x, e.button.y);
        if (HitsCloseButton(adverts_, WindowPixel(e.button.x, e.button.y), DrawableSize())) {
          closeClicked_ = true;
          break;
        }
        // A full-screen card covers the game: the press goes nowhere else.
        if (adverts_.card.shown) break;
        pointerDown_ = true;
        platform::EngineBackend::InjectPointer(true, pointer_);
        break;
      case SDL_MOUSEMOTION:
        if (!pointerDown_) break;
        pointer_ = UiPoint(e.motion.x, e.motion.y);
        platform::EngineBackend::InjectPointer(true, pointer_);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
        pointer_ = UiPoint(e.button.x, e.button.y);
        // The engine reads one pointer state per frame: a release in the frame of its press waits
        // for the next frame, so the press is seen.
        releasePending_ = true;
        break;
      default:
        break;
    }
  }
}

double FrontEnd::NextFrameDt() {
  if (def_.fixedDt > 0.0 && def_.paceRealTime) {
    const double early =
        def_.fixedDt * 1000.0 - Milliseconds(lastCounter_, SDL_GetPerformanceCounter());
    if (early >= 1.0) SDL_Delay(static_cast<Uint32>(early));
  }
  frameStart_ = SDL_GetPerformanceCounter();
  const double realDt = std::min(0.1, Milliseconds(lastCounter_, frameStart_) / 1000.0);
  stats_.frameMs = Milliseconds(lastCounter_, frameStart_);
  lastCounter_ = frameStart_;
  return def_.fixedDt > 0.0 ? def_.fixedDt : realDt;
}

void FrontEnd::PollInput() {
  // Comes before the events so that clicks are converted with the current screen width.
  UpdateScreenSize();
  PollEvents();
}

void FrontEnd::Present() {
  const std::uint64_t logicEnd = SDL_GetPerformanceCounter();
  stats_.logicMs = Milliseconds(frameStart_, logicEnd);
  // The adverts' view follows every frame, drawn or not: the close button's clicks are tested on
  // it.
  if (advertFill_) advertFill_(adverts_, closeClicked_);
  closeClicked_ = false;
  renderer_->NoteFrame();
  // On a fixed step a frame is drawn once the interval has passed and drawing has taken at most a
  // quarter of the real time since the last one, so a script is not slowed down by its pictures.
  if (def_.fixedDt > 0.0 && drewOnce_ &&
      Milliseconds(lastDrawn_, logicEnd) < std::max(def_.drawInterval * 1000.0, 4.0 * drawMs_))
    return;
  // Out of sight nothing is drawn, and the frames still keep to the period.
  if (!outOfSight_ || !drewOnce_) {
    drewOnce_ = true;
    lastDrawn_ = logicEnd;
    Draw();
    stats_.renderMs = Milliseconds(logicEnd, SDL_GetPerformanceCounter());
  }
  WaitForPresent();
  if (!outOfSight_) window_.Present();
  drawMs_ = Milliseconds(logicEnd, SDL_GetPerformanceCounter());
}

void FrontEnd::WaitForPresent() {
  const auto now = [] {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  };
  const double delay = pacer_.Delay(now());
  if (delay > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  pacer_.Presented(now());
}

void FrontEnd::Draw() {
  int pw = 1, ph = 1;
  window_.DrawableSize(pw, ph);
  renderer_->Draw(pw, ph, adverts_);
  stats_.drawCalls = renderer_->drawCalls();
  stats_.instances = renderer_->instances();
  if (overlay_.visible()) {
    stats_.lines.clear();
    stats_.physicsMs = platform::Engine::physicsSecondsLastFrame() * 1000.0;
    stats_.bodies = platform::Physics::bodyCount();
    stats_.awakeBodies = platform::Physics::awakeBodyCount();
    stats_.contacts = platform::Physics::contactCount();
    stats_.treeOpen = overlay_.treeOpen();
    if (overlayFill_) overlayFill_(stats_, switches_);
  }
  overlay_.Draw(stats_, switches_);
}

// Shows the current state again without advancing the engine, the frame clock or the draw pacing.
void FrontEnd::Redraw() {
  if (!drewOnce_) return;
  Draw();
  window_.Present();
}

bool FrontEnd::Screenshot(const std::string& path, std::string& error) {
  if (!drewOnce_) {
    error = "no frame ran";
    return false;
  }
  int pw = 1, ph = 1;
  window_.DrawableSize(pw, ph);
  // Drawn afresh because pacing may have skipped the latest frame, and read before any present,
  // since a buffer swap leaves the back buffer's content undefined.
  Draw();
  capture_.Read(pw, ph);
  return capture_.Write(path, error);
}

}  // namespace desktop
