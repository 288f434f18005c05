#pragma once
// The calls only a front end (and the tests that stand in for one) may make: input injection, the
// screen size, the routine and tween ticks, scene loads, start-up hooks and the application
// notices. Game and services code never includes this header; the layering test enforces it.
#include <string>
#include <string_view>

#include "platform/application.h"
#include "platform/math.h"

namespace platform {

/// Hears what front ends hand the engine, as it is handed (a session recorder listens).
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void Pointer(bool down, Vec2 position) = 0;  ///< an injected pointer state
  virtual void Key(const std::string& key) = 0;        ///< an injected key press
  virtual void Pause(bool paused) = 0;                 ///< a pause or resume notice
  virtual void Focus(bool focused) = 0;                ///< a focus notice
  virtual void ScreenSize(int width, int height) = 0;  ///< a new screen size
  virtual void FrameRan() = 0;  ///< a front end's frame ran (before it presents)
};

class EngineBackend {
 public:
  /// Makes `listener` hear every later injection, notice and frame; null: nobody.
  static void SetInputListener(InputListener* listener);
  static InputListener* inputListener();                ///< the listener, or null
  static void SetScreenSize(int width, int height);     ///< the screen size in pixels
  static void InjectPointer(bool down, Vec2 position);  ///< pointer state for the next frame
  static void InjectKey(std::string key);               ///< a key press for the next frame
  /// An overlay drawn over the game (a debug window) holds the pointer in the next frame.
  static void CapturePointerForOverlay();
  /// Resumes every routine whose wait is over; `gameTime` and `realTime` are this frame's clocks
  /// (the frame loop's step 3).
  static void TickRoutines(double gameTime, double realTime);
  /// Advances every tween by `dt` game seconds (the frame loop's step 4).
  static void TickTweens(float dt);
  /// Loads a scene at once (the first scene of a launch).
  static void LoadSceneNow(std::string_view name);
  /// Runs pending scene loads and activations (the end of a frame).
  static void ProcessPendingLoads();
  static void RunStartupHooks(StartupHook when);  ///< runs the start-up hooks of one kind
  /// Sends the pause notice (paused true) or the resume notice to every live component.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);  ///< sends the focus notice to every component
  /// The same notices, sent by an SDK whose own screen covers the app (a full-screen advert):
  /// the input listener does not hear them, since a replay of the session shows the advert and
  /// the SDK sends them again.
  static void NotifyPauseFromSdk(bool paused);
  static void NotifyFocusFromSdk(bool focused);  ///< the focus notice, sent by an SDK
  static void SetIdentifier(std::string id);     ///< the bundle identifier
  static void SetPlatform(RuntimePlatform p);    ///< the runtime platform
};

}  // namespace platform
