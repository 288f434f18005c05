/*
 * Gathers the state of the services into one JSON object for inspection, and puts their static
 * state back to its starting values. Both functions work on process-wide statics, so they need no
 * instance, and each service supplies or clears its own part.
 */
#include "services/core/services_state.h"

#include "services/ads/ads_manager.h"
#include "services/analytics/attribution_ad_data_sender.h"
#include "services/analytics/event_tracker.h"
#include "services/core/privacy.h"
#include "services/core/zelkit.h"
#include "services/core/zelkit_settings.h"
#include "services/engagement/review.h"

namespace Orvane {

nlohmann::json ServicesState() {
  // The stored settings asset, not a fresh lookup: a dump must not write log lines.
  const ZelkitSettings* settings = ZelkitSettings::instance.get();
  // Each inner pair with a text first becomes an object member; an entry of another shape would
  // turn its whole group into an array. The log level is null while no settings are stored.
  return nlohmann::json{
      {"zelkit",
       {{"version", Zelkit::Version},
        {"isInitialized", Zelkit::isInitialized},
        {"pendingInitializedCallbacks", Zelkit::onZelkitInitialized.Count()}}},
      {"logLevel", settings ? nlohmann::json(LogLevelName(settings->logLevel)) : nlohmann::json()},
      {"privacy",
       {{"HAS_ATT_CONSENT", Privacy::HAS_ATT_CONSENT},
        {"CCPA_STRING", Privacy::CCPA_STRING},
        {"consentFormLoaded", Privacy::hasConsentForm()}}},
      {"analytics",
       {{"isInitialized", EventTracker::isInitialized()}, {"hasApp", EventTracker::hasApp()}}},
      {"attribution",
       {{"IS_COUNT", AttributionAdDataSender::IS_COUNT},
        {"RV_COUNT", AttributionAdDataSender::RV_COUNT}}},
      {"ads", AdsManager::DebugState()},
      {"review", Review::DebugState()},
  };
}

// The settings are reset last, so they are still in place while the other services reset.
void ResetServicesProcessState() {
  AdsManager::ResetProcessState();
  Review::ResetProcessState();
  Zelkit::ResetProcessState();
  Privacy::ResetProcessState();
  EventTracker::ResetProcessState();
  AttributionAdDataSender::ResetProcessState();
  ZelkitSettings::ResetProcessState();
}

}  // namespace Orvane
