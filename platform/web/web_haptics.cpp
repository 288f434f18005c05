/*
 * Each request is recorded by the base class first, then turned into equal pulses for the page's
 * navigator.vibrate through a small JavaScript function.
 */
#include "platform/web/web_haptics.h"

#include <emscripten.h>

// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_vibrate, (int first, int gap, int count), {
  if (!navigator.vibrate) return;
  const pattern = [];
  for (let i = 0; i < count; ++i) pattern.push(first, gap);
  pattern.pop();
  navigator.vibrate(pattern);
});
// clang-format on

namespace web {

void WebHaptics::PlayPattern(platform::HapticPattern pattern, bool fallBackToVibrate) {
  RecordingHaptics::PlayPattern(pattern, fallBackToVibrate);
  using platform::HapticPattern;
  switch (pattern) {
    case HapticPattern::Selection:
      // With a count of 1 the gap plays no part: the list is 8, 0 and loses its last entry.
      return catbox_vibrate(8, 0, 1);
    case HapticPattern::LightImpact:
      return catbox_vibrate(12, 0, 1);
    case HapticPattern::MediumImpact:
      return catbox_vibrate(20, 0, 1);
    case HapticPattern::HeavyImpact:
      return catbox_vibrate(35, 0, 1);
    case HapticPattern::Success:
      // The list grows to 15, 60, 15, 60 and drops the trailing pause: two 15 ms pulses around 60
      // ms.
      return catbox_vibrate(15, 60, 2);
    case HapticPattern::Warning:
      return catbox_vibrate(25, 80, 2);
    case HapticPattern::Failure:
      return catbox_vibrate(30, 60, 3);
    case HapticPattern::None:
      return;
  }
}

}  // namespace web
