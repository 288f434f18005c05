/*
 * Routes haptic patterns to one installed backend and provides a backend that records them with
 * their game time instead of playing them. With no backend installed, playing a pattern does
 * nothing.
 */
#include "platform/haptics.h"

#include "bounded_record.h"
#include "platform/time.h"

namespace platform {

namespace {

// Not owned, so it must be set back to null before the backend goes away.
HapticsBackend* installed = nullptr;

}  // namespace

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return "Selection";
    case HapticPattern::Success:
      return "Success";
    case HapticPattern::Warning:
      return "Warning";
    case HapticPattern::Failure:
      return "Failure";
    case HapticPattern::LightImpact:
      return "LightImpact";
    case HapticPattern::MediumImpact:
      return "MediumImpact";
    case HapticPattern::HeavyImpact:
      return "HeavyImpact";
    // No default case: None and values outside the enum both leave the switch and read as "None".
    case HapticPattern::None:
      break;
  }
  return "None";
}

void RecordingHaptics::PlayPattern(HapticPattern pattern, bool fallBackToVibrate) {
  // Room is made before the append, so the new entry is not the one given up.
  MakeRoom(played, capacity_, dropped);
  played.push_back(PlayedHaptic{Time::timeAsDouble(), pattern, fallBackToVibrate});
}

void RecordingHaptics::SetCapacity(std::size_t capacity) {
  // Entries already recorded are fitted to the new capacity at once, and the value kept is the one
  // Bound returns.
  capacity_ = Bound(played, capacity, dropped);
}

void Haptics::PlayPattern(HapticPattern pattern, bool fallBackToVibrate) {
  if (installed) installed->PlayPattern(pattern, fallBackToVibrate);
}

void Haptics::SetBackend(HapticsBackend* backend) { installed = backend; }

HapticsBackend* Haptics::backend() { return installed; }

}  // namespace platform
