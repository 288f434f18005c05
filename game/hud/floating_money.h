#pragma once
// One pooled floating number: it shows an amount, rises from `point_Start` to `point_End` over
// 0.7 to 1.4 s and goes back to the pool "FX_Money". On the way it pops up to its full size and
// fades out over the last part of its rise, so numbers that come close together read as a stream
// rising from their box instead of a pile. Its place's random offset from its box's row (the
// floating-number grid has rows `gridStep` apart) also moves the rising body by `sideways` per
// unit of offset, so that an offset the camera sees along its view becomes one across the box.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class FXMoney : public platform::Component {
 public:
  CATBOX_COMPONENT(FXMoney)

  platform::Transform* myBody = nullptr;      ///< the moving part that carries the text
  platform::WorldText* text_Price = nullptr;  ///< shows the amount
  float point_Start = 0.0f;                   ///< local height where the number starts
  float point_End = 0.0f;                     ///< local height where it ends
  float popFor = 0.0f;    ///< share of the rise over which it grows from `popFrom` to full size
  float popFrom = 1.0f;   ///< its size at the start, a share of the text's authored size
  float fadeFrom = 1.0f;  ///< share of the rise after which it fades out
  float gridStep = 0.0f;  ///< the rows' distance along x; 0 leaves the body on its place
  platform::Vec3 sideways{0.0f};  ///< the body's local offset per unit of its place's offset

  void RemapReferences(const platform::ReferenceMap& map) override;

  /// Shows `count` and starts the rise; the number returns to its pool when the rise ends.
  void SetFX(int count);

 private:
  void Look(float progress);

  float size_ = 0.0f;  // the text's authored size, read at the first rise
  platform::Color color_{1.0f};
};

}  // namespace catbox
