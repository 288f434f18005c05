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
  static const std::string& identifier();              ///< the bundle identifier
  static RuntimePlatform platform();                   ///< the runtime platform
  static const char* PlatformName(RuntimePlatform p);  ///< "Android", "IPhonePlayer", ...
  static int targetFrameRate();                        ///< the asked-for frame rate (-1: default)
  static void SetTargetFrameRate(int fps);             ///< asks for a frame rate
  static bool isPaused();                              ///< true between pause and resume notices
  /// Registers a start-up hook; hooks of one kind run in registration order.
  static void RegisterStartupHook(StartupHook when, void (*hook)());
  static void ClearStartupHooks();  ///< forgets every hook (process restart)
  static void Reset();              ///< not paused, default frame rate (process restart)
  /// Releases assets nothing refers to any more (a no-op for loaded data that is shared).
  static void UnloadUnusedAssets();

 private:
  friend class EngineBackend;
  static void SetIdentifier(std::string id);
  static void SetPlatform(RuntimePlatform p);
  static void RunStartupHooks(StartupHook when);
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);
};

}  // namespace platform
