#pragma once
// The marks left where the finger went down: a ring that grows and fades over a fraction of a
// second, drawn over the UI, so every tap shows at once, on the frame it lands, wherever it lands.
// The look (life, radii, width, colour) comes from the sprite looks' "tapMark". A fixed number of
// marks: a new one replaces the oldest.
#include <array>

#include "platform/desktop/sprite_looks.h"
#include "platform/desktop/ui_batch.h"
#include "platform/math.h"

namespace desktop {

class TapMarks {
 public:
  /// Looks at this frame's input and starts a mark where the pointer went down.
  void Note();
  /// Appends the marks still alive to `batch` in their look.
  void Add(UiBatch& batch, const TapMarkLook& look) const;
  /// Starts a mark at `at` (UI pixels) at game time `time`.
  void Start(platform::Vec2 at, float time);

 private:
  struct Mark {
    platform::Vec2 at{0.0f};
    float time = -1e9f;
  };
  std::array<Mark, 8> marks_{};
  std::size_t next_ = 0;
};

}  // namespace desktop
