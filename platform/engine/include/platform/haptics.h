#pragma once
// Haptics: one pattern per pulse, played by the installed back end (the headless recorder, or a
// device's haptics service). The fall-back to a plain vibration on devices without patterns is a
// choice of each request.
#include <cstddef>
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

/// Records requests with their game time, at most `capacity` of them: when full, the oldest
/// quarter gives way (counted in `dropped`), so a long run keeps only its recent requests.
class RecordingHaptics : public HapticsBackend {
 public:
  explicit RecordingHaptics(std::size_t capacity = 1024) { SetCapacity(capacity); }
  void PlayPattern(HapticPattern pattern, bool fallBackToVibrate) override;
  /// Keeps at most `capacity` requests (at least 4); the oldest beyond it give way at once.
  void SetCapacity(std::size_t capacity);
  std::size_t capacity() const { return capacity_; }
  std::vector<PlayedHaptic> played;  ///< the kept requests, oldest first
  std::size_t dropped = 0;           ///< requests that gave way since `dropped` was last reset

 private:
  std::size_t capacity_ = 0;
};

class Haptics {
 public:
  /// Plays `pattern` once; `fallBackToVibrate` lets a device without patterns vibrate instead.
  static void PlayPattern(HapticPattern pattern, bool fallBackToVibrate);
  static void SetBackend(HapticsBackend* backend);  ///< where requests go (null: nowhere)
  static HapticsBackend* backend();                 ///< the installed back end
};

}  // namespace platform
