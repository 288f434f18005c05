#pragma once
// The desktop front end: the engine in an SDL2 window. Each frame it turns SDL's events into the
// engine's input (mouse and touch as the primary pointer, keys), runs the engine's frame on the
// real clock (or a fixed step for scripts), draws the scene, the UI, the adverts and the debug
// overlay, and presents. On a fixed step the frames may be drawn less often than they run (a
// script runs at its own pace); a screenshot always draws the state of the last frame.
//
// [X] window with GL 3.3 core, refusing with one line when there is none (the caller goes headless)
// [X] pointer and keys from SDL; F1 flips the debug overlay, Q or closing the window quits
// [X] on the real clock, presents held to the display's refresh with vsync, else to 60 a second;
//     nothing is drawn while the window is minimised or hidden
// [X] with player input, the window's focus changes reach the game as focus notices, minimising or
//     hiding it as the pause notice (showing it again as the resume notice), and quitting sends
//     the pause notice first
// [X] the UI's screen is the engine's screen size (its height kept, its width following the
//     window's shape), drawn in the game's area above the banner strip; window points are mapped
//     onto it through that area
// [X] SDL_mixer audio, silent through the dummy driver without a sound card
// [X] a PNG of the last frame on request
// [X] without player input (scripts) the pointer and keys of the window reach nothing
// [X] haptic requests recorded for the haptics dump
// [ ] haptic pulses are not shown
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/front_end.h"
#include "platform/backend/log_collector.h"
#include "platform/desktop/advert_view.h"
#include "platform/desktop/debug_overlay.h"
#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/window.h"
#include "platform/haptics.h"
#include "platform/math.h"

namespace desktop {

/// How the desktop front end runs.
struct FrontEndDef {
  WindowDef window;
  double fixedDt = 0.0;  ///< seconds per frame; 0 runs on the real clock
  /// On a fixed step, the least real time in seconds between two drawn frames; frames are also
  /// left undrawn while drawing would take more than a quarter of the real time.
  double drawInterval = 0.0;
  /// On a fixed step, waits until a step of real time has passed since the last frame (a play
  /// that is recorded keeps the real pace on the step its replay takes).
  bool paceRealTime = false;
  /// Mouse, touch, keys and the window's focus and pause notices reach the game; without, only
  /// F1, Q and closing the window act.
  bool playerInput = true;
  bool keepLog = false;            ///< keep the log entries for the log dump
  std::FILE* echoLog = nullptr;    ///< where each log entry is echoed, when not null
  std::size_t hapticsKept = 1024;  ///< the most requests the haptics record holds
  std::size_t logKept = 4096;      ///< the most entries the log record holds
  std::string assetsDir;           ///< holds audio/ and desktop/sprite_looks.json
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// Fills the adverts' view of a frame; `closeClicked` is true once when the player clicked the
/// card's close button.
using AdvertFill = std::function<void(AdvertView&, bool closeClicked)>;
/// Fills the overlay's lines and reads its switches.
using OverlayFill = std::function<void(OverlayFrame&, std::vector<OverlaySwitch>&)>;

class FrontEnd final : public platform::FrontEnd {
 public:
  FrontEnd() = default;
  ~FrontEnd() override;

  /// Opens the window, the renderers and the audio; false with `why` when there is no usable
  /// display or GL (nothing stays open). `notes` gets one line per fall-back taken.
  bool Open(const FrontEndDef& def, std::string& why, std::string& notes);
  void Close();  ///< closes everything Open opened

  /// The real clock since the last frame (at most 0.1 s), or the fixed step when one is set.
  double NextFrameDt() override;
  /// The fixed step, or 1/60 s on the real clock.
  double frameDt() const override { return def_.fixedDt > 0.0 ? def_.fixedDt : 1.0 / 60.0; }
  void PollInput() override;  ///< SDL's events since the last frame, as the engine's input
  MixerAudio& audio() override { return audio_; }
  platform::RecordingHaptics& haptics() override { return haptics_; }
  platform::LogCollector& log() override { return log_; }
  /// Draws the scene, the UI, the adverts and the overlay and presents them, no sooner than the
  /// present period after the last on the real clock (nothing is drawn while out of sight).
  void Present() override;
  bool quitRequested() const override { return quit_; }  ///< Q pressed or the window closed
  /// The drawable pixel (origin bottom-left) where the UI screen's point `screen` is drawn.
  platform::Vec2 ScreenToWindow(platform::Vec2 screen) const override;
  double presentPeriod() const { return pacer_.period(); }  ///< seconds between presents in play
  /// Draws the state of the last frame again and presents it (a frame left undrawn is shown).
  void Redraw();
  /// Draws the state of the last frame again and writes it as a PNG; false with the reason.
  bool Screenshot(const std::string& path, std::string& error);

  void SetAdvertFill(AdvertFill fill) { advertFill_ = std::move(fill); }
  void SetOverlayFill(OverlayFill fill) { overlayFill_ = std::move(fill); }
  const OverlayFrame& lastFrame() const { return stats_; }  ///< timings of the last frame
  DebugOverlay& overlay() { return overlay_; }
  FrameRenderer& renderer() { return *renderer_; }  ///< the renderer (after a successful Open)
  /// The UI screen point of a window point (SDL's coordinates, origin top-left), through the
  /// game's area of the window.
  platform::Vec2 UiPoint(int windowX, int windowY) const;
  /// The drawable pixel (origin bottom-left) of a window point.
  platform::Vec2 WindowPixel(int windowX, int windowY) const;

 private:
  platform::Vec2 DrawableSize() const;  // the window's drawable pixels
  void PollEvents();
  void WindowEvent(int event);
  void Quit();  // the pause notice first when the game hears the player, then the quit
  void WaitForPresent();
  void Draw();
  void UpdateScreenSize();

  FrontEndDef def_;
  Window window_;
  std::unique_ptr<FrameRenderer> renderer_;  // GL objects: freed before the window closes
  MixerAudio audio_;
  platform::RecordingHaptics haptics_;
  platform::LogCollector log_{false, nullptr};
  DebugOverlay overlay_;
  AdvertFill advertFill_;
  OverlayFill overlayFill_;
  AdvertView adverts_;
  OverlayFrame stats_;
  std::vector<OverlaySwitch> switches_;
  std::uint64_t lastCounter_ = 0;
  std::uint64_t frameStart_ = 0;  // when this frame's clock was read
  std::uint64_t lastDrawn_ = 0;   // when a frame was last drawn
  double drawMs_ = 0.0;           // how long drawing and presenting it took
  bool drewOnce_ = false;
  bool quit_ = false;
  bool focused_ = true;      // as far as the game was told
  bool outOfSight_ = false;  // minimised or hidden: the game was sent the pause notice
  FramePacer pacer_;
  bool pointerDown_ = false;
  bool releasePending_ = false;  // a release that came in the same frame as its press
  bool closeClicked_ = false;
  platform::Vec2 pointer_{0.0f};
  FrameCapture capture_;
};

}  // namespace desktop
