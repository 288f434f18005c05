/*
 * Turns one paid impression into a revenue report and, for rewarded and interstitial ads, a step
 * of that format's counter. The report goes first, so an impression whose report throws is not
 * counted. Exceptions end here as an error line and do not reach the event's sender.
 */
#include "services/analytics/attribution_ad_data_sender.h"

#include <exception>

#include "platform/attribution.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {
namespace {

// Tests for equality, not a threshold: count 5 sends the first milestone, 6 to 9 send nothing, 10
// sends the second.
void Milestone(const char* prefix, std::int32_t count) {
  if (count == 5 || count == 10)
    platform::Attribution().TrackEvent(std::string(prefix) + std::to_string(count));
}

}  // namespace

std::int32_t AttributionAdDataSender::IS_COUNT = 0;
std::int32_t AttributionAdDataSender::RV_COUNT = 0;

void AttributionAdDataSender::SendAdData(const std::string& adUnitID,
                                         const platform::AdInfo& adInfo) {
  (void)adUnitID;  // the ad-info record carries the unit that was paid
  try {
    platform::AttributionAdRevenue report;
    report.source = AD_PLATFORM;
    report.currency = AD_CURRENCY;
    report.revenue = adInfo.revenue;
    report.adRevenueUnit = adInfo.adUnitIdentifier;
    report.adRevenueNetwork = adInfo.networkName;
    report.adRevenuePlacement = adInfo.placement;
    platform::Attribution().TrackAdRevenue(report);
    // Other formats are reported but not counted. The count rises before the milestone is sent, so
    // a failed send is not repeated.
    if (adInfo.adFormat == "REWARDED")
      Milestone("RV_", ++RV_COUNT);
    else if (adInfo.adFormat == "INTER")
      Milestone("IS_", ++IS_COUNT);
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Reporting ad revenue failed: ") + e.what());
  }
}

void AttributionAdDataSender::ResetProcessState() {
  IS_COUNT = 0;
  RV_COUNT = 0;
}

}  // namespace Orvane
