#pragma once
// One pooled floating number: it shows an amount, rises from `point_Start` to `point_End` over
// 0.7 to 1.4 s and goes back to the pool "FX_Money".
#include <string>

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

  void RemapReferences(const platform::ReferenceMap& map) override;

  /// Shows `count` and starts the rise; the number returns to its pool when the rise ends.
  void SetFX(int count);
};

}  // namespace catbox
