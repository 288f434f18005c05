#pragma once
// The engine core shared by the headless and the desktop front ends: boot, the frame loop and
// shutdown. One frame:
//   0. calls posted from other threads run (events raised there are delivered);
//   1. fixed steps of Time::fixedDeltaTime (as many as the elapsed time asks): physics step,
//      trigger callbacks, FixedUpdate;
//   2. Start of new components; the UI input step (a pointer released over a button clicks it);
//      then Update of every enabled component;
//   3. timed routines whose wait is over resume;
//   4. tweens advance, completion callbacks run;
//   5. LateUpdate; the camera follows the active virtual camera;
//   6. destroyed objects go, pending scene loads run; the front end renders (FrontEnd::RunFrame).
#include <cstdint>
#include <string>

namespace platform {

/// How the engine is set up for one process run.
struct EngineDef {
  std::string assetsDir = "assets";  ///< the authored data folder (holds resources/)
  std::string dataDir;               ///< the per-app persistent data folder
  std::uint64_t seed = 1;            ///< the random seed
  int screenWidth = 1080;            ///< screen size in pixels
  int screenHeight = 1920;
};

class Engine {
 public:
  /// Starts the engine: clocks at 0, random seeded, preferences read from the data folder.
  static void Boot(const EngineDef& def);
  /// Runs one frame of `realDt` seconds.
  static void RunFrame(double realDt);
  /// Ends the process state: destroys every object (kept ones too), stops routines and tweens,
  /// clears hooks and scenes, flushes preferences.
  static void Shutdown();
  static bool booted();           ///< true between Boot and Shutdown
  static const EngineDef& def();  ///< the set-up of the running engine
  /// Wall seconds the physics world's steps took in the last frame (none: 0).
  static double physicsSecondsLastFrame();
};

}  // namespace platform
