#pragma once
// The clocks: game time (scaled, advanced by frame durations) and the unscaled real-time clock
// (seconds since the process started). In headless runs both are virtual and advance by the
// fixed frame time, so runs are exact and repeatable. Inside a fixed step (FixedUpdate and the
// physics reactions) deltaTime reads as the fixed step.

namespace platform {

class Time {
 public:
  static float deltaTime();              ///< last frame's duration in game seconds (see above)
  static float time();                   ///< game seconds since start
  static double timeAsDouble();          ///< game seconds since start, double precision
  static double realtimeSinceStartup();  ///< unscaled real-time clock in seconds
  static float fixedDeltaTime();         ///< the physics step (0.02 s)
  static float timeScale();              ///< multiplier from frame time to game time
  static void SetTimeScale(float s);     ///< sets the multiplier
  static long frameCount();              ///< frames run since start
  static void Reset();                   ///< all clocks back to 0 (process restart)

 private:
  friend class Engine;
  static void Advance(double realDt);  // advances the clocks by one frame of `realDt` seconds
};

}  // namespace platform
