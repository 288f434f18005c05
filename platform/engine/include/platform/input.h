#pragma once
// Input for this frame: the primary pointer, keys and the multi-touch switch. Front ends inject
// what happened before each frame (EngineBackend); game code reads it during Update.
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

/// The keys front ends report, as named in GetKeyDown and InjectKey.
inline constexpr std::string_view kKeyNames =
    "a to z, 0 to 9, space, enter, escape, tab, backspace, up, down, left, right";

class Input {
 public:
  static bool GetMouseButtonDown(int button);    ///< the pointer went down this frame
  static bool GetMouseButton(int button);        ///< the pointer is held
  static bool GetMouseButtonUp(int button);      ///< the pointer went up this frame
  static Vec2 mousePosition();                   ///< pointer position in screen pixels
  static bool GetKeyDown(std::string_view key);  ///< key pressed this frame ("space", "a", ...)
  static bool IsKeyName(std::string_view key);   ///< true for a name of kKeyNames
  static bool multiTouchEnabled();               ///< whether fingers beyond the first count
  static void SetMultiTouchEnabled(bool on);     ///< switches multi-touch on or off
  static int screenWidth();                      ///< screen size in pixels
  static int screenHeight();

 private:
  friend class Engine;
  friend class EngineBackend;
  static void SetScreenSize(int width, int height);     // the screen size
  static void InjectPointer(bool down, Vec2 position);  // pointer state for the next frame
  static void InjectKey(std::string key);               // a key press for the next frame
  static void BeginFrame();  // makes the injected state this frame's input
  static void Reset();       // no input, multi-touch on (process restart)
};

}  // namespace platform
