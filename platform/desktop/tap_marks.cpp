/*
 * Keeps marks in a ring of slots that Start overwrites in turn; Add skips the expired ones, so
 * none needs removing.
 */
#include "platform/desktop/tap_marks.h"

#include "platform/input.h"
#include "platform/time.h"

namespace desktop {

void TapMarks::Note() {
  if (platform::Input::GetMouseButtonDown(0))
    Start(platform::Input::mousePosition(), platform::Time::time());
}

void TapMarks::Start(platform::Vec2 at, float time) {
  marks_[next_] = Mark{at, time};
  next_ = (next_ + 1) % marks_.size();
}

void TapMarks::Add(UiBatch& batch, const TapMarkLook& look) const {
  const float now = platform::Time::time();
  for (const Mark& m : marks_) {
    const float age = now - m.time;
    // Unused slots hold a time far in the past and drop out here.
    if (age < 0.0f || age >= look.life) continue;
    const float t = age / look.life;
    // Growth slows towards the end: at half life ease is 0.75, so radii 24 to 80 give 66.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    UiFrame ring;
    ring.centre = m.at;
    ring.half = platform::Vec2(look.from + (look.to - look.from) * ease);
    platform::Color c = look.color;
    c.a *= 1.0f - t;
    batch.Ring(ring, look.width, c);
    // A dot under the finger for the first moment, so even a quick glance sees where it was.
    UiFrame dot = ring;
    dot.half = platform::Vec2(look.from * 0.45f);
    // This second fade leaves the dot a quarter of its alpha at half life.
    c.a *= 1.0f - t;
    batch.Disc(dot, c);
  }
}

}  // namespace desktop
