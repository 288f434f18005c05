#pragma once
// The browser's haptics back end: each pattern as a short vibration through the page's
// navigator.vibrate, where the browser has it (phones); recorded as the headless back end records.
//
// [X] impacts and selections as one pulse whose length follows their strength
// [X] success, warning and failure as two or three pulses
// [X] no vibration in the browser: recorded only
// [ ] the browser offers no pattern engine: the fall-back-to-vibrate choice changes nothing
#include <cstddef>

#include "platform/haptics.h"

namespace web {

class WebHaptics final : public platform::RecordingHaptics {
 public:
  explicit WebHaptics(std::size_t capacity) : RecordingHaptics(capacity) {}
  /// Records the request and vibrates its pattern where the browser can.
  void PlayPattern(platform::HapticPattern pattern, bool fallBackToVibrate) override;
};

}  // namespace web
