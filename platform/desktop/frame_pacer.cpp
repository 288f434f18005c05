/*
 * Keeps a running due time that Delay reads and Presented advances.
 */
#include "platform/desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

double FramePacer::Delay(double now) const {
  if (!started_ || period_ <= 0.0) return 0.0;
  return std::max(0.0, due_ - now);
}

void FramePacer::Presented(double now) {
  // Period 0.1, due 1.0: presenting at 1.03 sets 1.1, at 1.25 sets 1.35.
  due_ = started_ && now < due_ + period_ ? due_ + period_ : now + period_;
  started_ = true;
}

double PresentPeriod(bool vsync, int refreshHz) {
  if (vsync && refreshHz > 0) return 1.0 / std::min(refreshHz, 240);
  return 1.0 / 60.0;
}

}  // namespace desktop
