#pragma once
// The application: identity, target frame rate, the start-up hooks and the pause and focus
// notices.
#include <string>

namespace platform {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, LinuxEditor };

enum class StartupHook {
  AfterCodeLoad,   ///< before the first scene loads
  AfterFirstScene  ///< once, after the first scene's objects were created
};

class Application {
 public:
  static const std::string& identifier();            ///< the bundle identifier
  static void SetIdentifier(std::string id);         ///< set by the front end
  static RuntimePlatform platform();                 ///< the runtime platform
  static void SetPlatform(RuntimePlatform p);        ///< set by the front end
  static const char* PlatformName(RuntimePlatform p);  ///< "Android", "IPhonePlayer", ...
  static int targetFrameRate();                      ///< the asked-for frame rate (-1: default)
  static void SetTargetFrameRate(int fps);           ///< asks for a frame rate
  static bool isPaused();                            ///< true between pause and resume notices
  /// Registers a start-up hook; hooks of one kind run in registration order.
  static void RegisterStartupHook(StartupHook when, void (*hook)());
  static void RunStartupHooks(StartupHook when);     ///< runs the hooks of one kind (front end)
  static void ClearStartupHooks();                   ///< forgets every hook (process restart)
  static void Reset();  ///< not paused, default frame rate (process restart)
  /// Sends the pause notice (paused true) or resume notice to every live component.
  static void NotifyPause(bool paused);
  /// Sends the focus notice to every live component.
  static void NotifyFocus(bool focused);
  /// Releases assets nothing refers to any more (a no-op for loaded data that is shared).
  static void UnloadUnusedAssets();
};

}  // namespace platform
