#include "platform/web/front_end.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/backend/engine_backend.h"
#include "platform/desktop/advert_cards.h"
#include "platform/desktop/game_area.h"
#include "platform/input.h"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";

// The engine's name of a browser key ("ArrowUp" is "up", " " is "space"); empty for keys the
// engine does not name.
std::string KeyName(const char* key) {
  static constexpr std::pair<const char*, const char*> kNamed[] = {
      {" ", "space"},        {"Enter", "enter"},         {"Escape", "escape"},
      {"Tab", "tab"},        {"Backspace", "backspace"}, {"ArrowUp", "up"},
      {"ArrowDown", "down"}, {"ArrowLeft", "left"},      {"ArrowRight", "right"}};
  for (const auto& [browser, engine] : kNamed)
    if (std::strcmp(key, browser) == 0) return engine;
  if (std::strlen(key) != 1 || !std::isalnum(static_cast<unsigned char>(key[0]))) return {};
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
}

// The browser keeps audio off until the player acts on the page.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_audio_resume, (), {
  if (Module.catboxAudio && Module.catboxAudio.context.state !== "running")
    Module.catboxAudio.context.resume();
});
// clang-format on

FrontEnd& Of(void* data) { return *static_cast<FrontEnd*>(data); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  if (e->button != 0) return EM_FALSE;
  using Kind = FrontEnd::PageEvent::Kind;
  const Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::kPress
                    : type == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::kRelease
                                                       : Kind::kMove;
  if (kind == Kind::kPress) catbox_audio_resume();
  Of(data).Queue({kind, static_cast<float>(e->targetX), static_cast<float>(e->targetY), {}});
  return EM_TRUE;
}

// A touch is the finger: the first finger down is the pointer until it lifts.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  static long finger = -1;
  using Kind = FrontEnd::PageEvent::Kind;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && finger < 0) finger = t.identifier;
    if (t.identifier != finger) continue;
    const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::kPress
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::kMove
                                                           : Kind::kRelease;
    if (kind == Kind::kPress) catbox_audio_resume();
    if (kind == Kind::kRelease) finger = -1;
    Of(data).Queue({kind, static_cast<float>(t.targetX), static_cast<float>(t.targetY), {}});
  }
  // The browser would otherwise scroll the page and send the same press again as a mouse's.
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* data) {
  if (e->repeat) return EM_FALSE;
  catbox_audio_resume();
  std::string key = KeyName(e->key);
  if (key.empty()) return EM_FALSE;
  Of(data).Queue({FrontEnd::PageEvent::kKey, 0.0f, 0.0f, std::move(key)});
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  Of(data).VisibilityChanged(e->hidden);
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
  Of(data).FocusChanged(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

// A reload or a closed tab: the pause notice, so the game saves, and the folder's sync.
const char* OnUnload(int, const void*, void* data) {
  Of(data).VisibilityChanged(true);
  return nullptr;  // no question to the player
}

}  // namespace

FrontEnd::~FrontEnd() {
  if (installed_) Uninstall(audio_, haptics_, log_);
  renderer_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

bool FrontEnd::Open(const FrontEndDef& def, std::string& why, std::string& notes) {
  def_ = def;
  log_ = platform::LogCollector(def.keepLog, def.echoLog ? stderr : nullptr, def.logKept);
  audio_.SetCapacity(def.soundsKept);
  haptics_.SetCapacity(def.hapticsKept);
  events_.reserve(64);
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_FALSE;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) {
    context_ = 0;
    why = "the browser has no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  FitCanvas();
  desktop::FrameRendererDef rendererDef;
  rendererDef.assetsDir = def.assetsDir;
  rendererDef.fontPath = def.fontPath;
  renderer_ = std::make_unique<desktop::FrameRenderer>();
  std::string error;
  if (!renderer_->Init(rendererDef, error)) {
    why = "cannot set the renderer up: " + error;
    renderer_.reset();
    return false;
  }
  const int clips = audio_.Open(def.assetsDir + "/audio");
  Install(audio_, haptics_, log_);
  installed_ = true;
  folder_.Open(def.dataDir);

  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
  // A release outside the canvas still ends the press.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  emscripten_set_beforeunload_callback(this, OnUnload);

  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  notes = std::string(version ? version : "WebGL 2") + " (" + (renderer ? renderer : "?") +
          "), canvas " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) +
          " pixels at a device pixel ratio of " +
          std::to_string(emscripten_get_device_pixel_ratio()).substr(0, 4) + ", " +
          std::to_string(clips) + " sound clips" +
          (folder_.open() ? ", saves in IndexedDB" : ", saves kept in memory only");
  lastNow_ = emscripten_get_now();
  return true;
}

void FrontEnd::FitCanvas() {
  emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
  cssWidth_ = std::max(1.0, cssWidth_);
  cssHeight_ = std::max(1.0, cssHeight_);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
  if (width != pixelWidth_ || height != pixelHeight_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
}

platform::Vec2 FrontEnd::WindowPixel(float cssX, float cssY) const {
  const double sx = pixelWidth_ / cssWidth_, sy = pixelHeight_ / cssHeight_;
  return platform::Vec2(static_cast<float>(cssX * sx),
                        static_cast<float>((cssHeight_ - cssY) * sy));
}

platform::Vec2 FrontEnd::UiPoint(float cssX, float cssY) const {
  const platform::Vec2 screen(static_cast<float>(platform::Input::screenWidth()),
                              static_cast<float>(platform::Input::screenHeight()));
  const desktop::GameArea area =
      desktop::GameAreaOf(pixelWidth_, pixelHeight_, screen.x / screen.y);
  return desktop::GamePoint(area, screen, WindowPixel(cssX, cssY));
}

platform::Vec2 FrontEnd::PagePoint(platform::Vec2 ui) const {
  const platform::Vec2 screen(static_cast<float>(platform::Input::screenWidth()),
                              static_cast<float>(platform::Input::screenHeight()));
  const desktop::GameArea area =
      desktop::GameAreaOf(pixelWidth_, pixelHeight_, screen.x / screen.y);
  const double px = area.x + ui.x * area.width / screen.x;
  const double py = area.y + ui.y * area.height / screen.y;
  return platform::Vec2(static_cast<float>(px * cssWidth_ / pixelWidth_),
                        static_cast<float>(cssHeight_ - py * cssHeight_ / pixelHeight_));
}

platform::Vec2 FrontEnd::ScreenToWindow(platform::Vec2 screen) const {
  if (!def_.playerInput) return screen;
  const platform::Vec2 size(static_cast<float>(platform::Input::screenWidth()),
                            static_cast<float>(platform::Input::screenHeight()));
  const desktop::GameArea area = desktop::GameAreaOf(pixelWidth_, pixelHeight_, size.x / size.y);
  return platform::Vec2(static_cast<float>(area.x), static_cast<float>(area.y)) +
         screen * platform::Vec2(static_cast<float>(area.width), static_cast<float>(area.height)) /
             size;
}

void FrontEnd::UpdateScreenSize() {
  // The UI keeps the height it was authored for; the width follows the canvas's shape. Scripts
  // keep the engine's screen, so that their dumps read as they do headless.
  const int height = platform::Input::screenHeight();
  const int width = static_cast<int>(std::lround(height * cssWidth_ / cssHeight_));
  if (width != platform::Input::screenWidth())
    platform::EngineBackend::SetScreenSize(width, height);
}

void FrontEnd::Queue(PageEvent event) {
  if (def_.playerInput) events_.push_back(std::move(event));
}

void FrontEnd::VisibilityChanged(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (!def_.playerInput) return;
  platform::EngineBackend::NotifyPause(hidden);
  // The pause notice saved the game: into IndexedDB now, as the page may not run again.
  if (hidden) folder_.Sync();
}

void FrontEnd::FocusChanged(bool focused) {
  if (!def_.playerInput || focused == focused_) return;
  focused_ = focused;
  platform::EngineBackend::NotifyFocus(focused);
}

double FrontEnd::NextFrameDt() {
  const double now = emscripten_get_now();
  const double realDt = std::min(0.1, (now - lastNow_) / 1000.0);
  lastNow_ = now;
  return def_.fixedDt > 0.0 ? def_.fixedDt : realDt;
}

void FrontEnd::PollInput() {
  // What the last frame saved reaches IndexedDB before this frame acts on the player's input.
  folder_.SyncIfChanged();
  // A script runs many frames in one of the page's: its canvas is fitted when it is drawn.
  if (def_.playerInput) {
    FitCanvas();
    UpdateScreenSize();
  }
  // The engine's UI input step clicks the button under the released pointer.
  if (releasePending_) {
    releasePending_ = false;
    pointerDown_ = false;
    platform::EngineBackend::InjectPointer(false, pointer_);
  }
  for (PageEvent& e : events_) {
    switch (e.kind) {
      case PageEvent::kKey:
        platform::EngineBackend::InjectKey(std::move(e.key));
        break;
      case PageEvent::kPress:
        if (releasePending_) break;
        pointer_ = UiPoint(e.x, e.y);
        if (desktop::HitsCloseButton(adverts_, WindowPixel(e.x, e.y),
                                     platform::Vec2(static_cast<float>(pixelWidth_),
                                                    static_cast<float>(pixelHeight_)))) {
          closeClicked_ = true;
          break;
        }
        // A full-screen card covers the game: the press goes nowhere else.
        if (adverts_.card.shown) break;
        pointerDown_ = true;
        platform::EngineBackend::InjectPointer(true, pointer_);
        break;
      case PageEvent::kMove:
        if (!pointerDown_ || releasePending_) break;
        pointer_ = UiPoint(e.x, e.y);
        platform::EngineBackend::InjectPointer(true, pointer_);
        break;
      case PageEvent::kRelease:
        if (!pointerDown_) break;
        pointer_ = UiPoint(e.x, e.y);
        // The engine reads one pointer state per frame: a release in the frame of its press waits
        // for the next frame, so the press is seen.
        releasePending_ = true;
        break;
    }
  }
  events_.clear();
}

void FrontEnd::Present() {
  if (advertFill_) advertFill_(adverts_, closeClicked_);
  closeClicked_ = false;
  if (def_.fixedDt > 0.0 || hidden_) return;
  Draw();
}

void FrontEnd::Redraw() {
  FitCanvas();
  Draw();
}

void FrontEnd::Draw() {
  const double start = emscripten_get_now();
  renderer_->Draw(pixelWidth_, pixelHeight_, adverts_);
  drawMs_ = emscripten_get_now() - start;
}

}  // namespace web
