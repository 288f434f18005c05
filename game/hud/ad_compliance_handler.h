#pragma once
// The day cycle of the field and its day-over screen. For now it holds the day's collected total,
// which every money credit raises, and the day start the field's start-up calls.
#include "platform/object.h"

namespace catbox {

class AdComplianceHandler : public platform::Component {
 public:
  CATBOX_COMPONENT(AdComplianceHandler)

  int amountCollected = 0;  ///< money collected since the day started

  /// Starts a new day on the field.
  void StartDay() {}  // the day-over work resets the total and starts the day's timer here
};

}  // namespace catbox
