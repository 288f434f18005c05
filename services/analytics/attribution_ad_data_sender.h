#pragma once
// Reports every paid ad impression to the attribution SDK, and sends the milestones "IS_5",
// "IS_10", "RV_5" and "RV_10" when the fifth and tenth interstitial or rewarded impression of a
// run have been paid. Subscribed to the mediation SDK's revenue-paid events by the bootstrap; the
// counters are touched only where those events are delivered (the main thread).
#include <cstdint>
#include <string>

#include "platform/ad_mediation.h"

namespace Orvane {

class AttributionAdDataSender {
 public:
  /// The name of the mediation platform in revenue reports and "ad_impression" events.
  static constexpr const char* AD_PLATFORM = "Mediation";
  /// The currency of every revenue figure the mediation SDK reports.
  static constexpr const char* AD_CURRENCY = "USD";

  static std::int32_t IS_COUNT;  ///< paid interstitial impressions in this run
  static std::int32_t RV_COUNT;  ///< paid rewarded impressions in this run

  /// Revenue-paid handler: reports the revenue, counts the impression, sends its milestone.
  static void SendAdData(const std::string& adUnitID, const platform::AdInfo& adInfo);
  /// Back to a fresh process: both counters at 0.
  static void ResetProcessState();
};

}  // namespace Orvane
