#pragma once
// Haptics: one pattern per pulse, played by the installed back end (the headless recorder, or a
// device's haptics service). The fall-back to a plain vibration on devices without patterns is a
// choice of each request.
#include <vector>

namespace platform {

/// The pattern kinds of the haptics service.
enum class HapticPattern {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  None
};

/// The pattern's name as dumps print it ("MediumImpact").
const char* HapticPatternName(HapticPattern pattern);

/// Plays haptic patterns; installed by the front end.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void PlayPattern(HapticPattern pattern, bool fallBackToVibrate) = 0;
};

/// One recorded request of the headless back end.
struct PlayedHaptic {
  double time;  ///< game time of the request
  HapticPattern pattern;
  bool fallBackToVibrate;
};

/// Records every request with its game time.
class RecordingHaptics : public HapticsBackend {
 public:
  void PlayPattern(HapticPattern pattern, bool fallBackToVibrate) override;
  std::vector<PlayedHaptic> played;
};

class Haptics {
 public:
  /// Plays `pattern` once; `fallBackToVibrate` lets a device without patterns vibrate instead.
  static void PlayPattern(HapticPattern pattern, bool fallBackToVibrate);
  static void SetBackend(HapticsBackend* backend);  ///< where requests go (null: nowhere)
  static HapticsBackend* backend();                 ///< the installed back end
};

}  // namespace platform
