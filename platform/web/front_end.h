#pragma once
// The web front end: the engine in the page's canvas. Each frame it turns the page's pointer,
// touch and key events into the engine's input, runs the engine's frame on the browser's clock (or
// a fixed step for scripts), and draws the scene, the UI and the adverts through WebGL 2 with the
// desktop's renderer; the browser shows the frame when the animation callback returns.
//
// [X] WebGL 2 context on the page's #canvas, refusing with one line when the browser has none
// [X] the canvas's drawing size follows its size on the page times the device pixel ratio
// [X] mouse and the first finger of a touch as the primary pointer; keys by their engine names
// [X] with player input, the page's focus and blur reach the game as focus notices, the page
//     going out of sight (another tab, a minimised window, a reload) as the pause notice at once,
//     and coming back as the resume notice
// [X] the persistent folder is copied into IndexedDB before the input of the frame after a save,
//     and at once after the pause notice
// [X] with player input, the dumps' rectangles are canvas pixels (origin bottom-left), as a
//     window's are window pixels
// [X] Web Audio one-shots and navigator.vibrate pulses, both recorded for the dumps
// [X] without player input (scripts) the page's events reach nothing and the UI keeps the
//     engine's screen size, as headless
// [ ] no debug overlay and no screenshot file: the page's own tools capture the canvas
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/front_end.h"
#include "platform/backend/log_collector.h"
#include "platform/desktop/advert_view.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/math.h"
#include "platform/web/persistent_folder.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_haptics.h"

namespace web {

/// How the web front end runs.
struct FrontEndDef {
  double fixedDt = 0.0;           ///< seconds per frame; 0 runs on the browser's clock
  bool playerInput = true;        ///< pointer, touch, keys, focus and pause notices reach the game
  bool keepLog = false;           ///< keep the log entries for the log dump
  bool echoLog = false;           ///< echo each log entry on the browser's console (standard error)
  std::size_t soundsKept = 4096;  ///< the most playbacks the audio record holds
  std::size_t hapticsKept = 1024;  ///< the most requests the haptics record holds
  std::size_t logKept = 4096;      ///< the most entries the log record holds
  std::string assetsDir;           ///< holds audio/ and the renderer's tables
  std::string fontPath;            ///< the UI's font
  std::string dataDir;             ///< the persistent folder kept in IndexedDB; empty: none
};

/// Fills the adverts' view of a frame; `closeClicked` is true once when the player clicked the
/// card's close button.
using AdvertFill = std::function<void(desktop::AdvertView&, bool closeClicked)>;

class FrontEnd final : public platform::FrontEnd {
 public:
  FrontEnd() = default;
  ~FrontEnd() override;

  /// Opens the WebGL 2 context, the renderer and the audio, and listens to the page's events;
  /// false with `why` when the browser has no WebGL 2 or the renderer cannot start.
  bool Open(const FrontEndDef& def, std::string& why, std::string& notes);

  /// The browser's clock since the last frame (at most 0.1 s), or the fixed step when one is set.
  double NextFrameDt() override;
  /// The fixed step, or 1/60 s on the browser's clock.
  double frameDt() const override { return def_.fixedDt > 0.0 ? def_.fixedDt : 1.0 / 60.0; }
  /// Copies a changed persistent folder into IndexedDB, then hands the page's events since the
  /// last frame to the engine.
  void PollInput() override;
  WebAudio& audio() override { return audio_; }
  WebHaptics& haptics() override { return haptics_; }
  platform::LogCollector& log() override { return log_; }
  /// Draws the frame (on a fixed step only when Redraw asks).
  void Present() override;
  void Redraw();  ///< draws the state of the last frame
  void SetAdvertFill(AdvertFill fill) { advertFill_ = std::move(fill); }
  double lastDrawMs() const { return drawMs_; }  ///< how long the last draw took
  /// The point on the canvas, in CSS pixels from its top-left corner, of UI screen point `ui`
  /// (origin bottom-left), through the game's area of the canvas.
  platform::Vec2 PagePoint(platform::Vec2 ui) const;
  /// The canvas pixel (origin bottom-left) where screen pixel `screen` is drawn, through the
  /// game's area of the canvas; without player input (scripts) the screen itself, as headless.
  platform::Vec2 ScreenToWindow(platform::Vec2 screen) const override;

  /// A page event, as the event handlers queue it for the next frame.
  struct PageEvent {
    enum Kind { kPress, kMove, kRelease, kKey } kind;
    float x = 0.0f, y = 0.0f;  ///< the point on the canvas in CSS pixels (pointer events)
    std::string key;           ///< the engine's key name (key events)
  };
  void Queue(PageEvent event);          ///< queues `event` for the next frame
  void VisibilityChanged(bool hidden);  ///< the page went out of sight or came back
  void FocusChanged(bool focused);      ///< the page gained or lost the focus

 private:
  void FitCanvas();
  platform::Vec2 WindowPixel(float cssX, float cssY) const;
  platform::Vec2 UiPoint(float cssX, float cssY) const;
  void UpdateScreenSize();
  void Draw();

  FrontEndDef def_;
  int context_ = 0;
  std::unique_ptr<desktop::FrameRenderer> renderer_;
  WebAudio audio_{4096};
  WebHaptics haptics_{1024};
  platform::LogCollector log_{false, nullptr};
  PersistentFolder folder_;
  AdvertFill advertFill_;
  desktop::AdvertView adverts_;
  std::vector<PageEvent> events_;  // queued since the last frame; its room is reused
  double cssWidth_ = 1.0, cssHeight_ = 1.0;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  double lastNow_ = 0.0;
  double drawMs_ = 0.0;
  bool installed_ = false;
  bool focused_ = true;
  bool hidden_ = false;
  bool pointerDown_ = false;
  bool releasePending_ = false;
  bool closeClicked_ = false;
  platform::Vec2 pointer_{0.0f};
};

}  // namespace web
