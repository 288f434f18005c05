/*
 * Sends events to the analytics SDK behind one atomic ready flag. Initialize clears the flag and
 * starts the dependency check; its continuation stores the app handle, sets the flag again, sends
 * the app-open event and subscribes the revenue handler. Events that arrive while the flag is
 * clear are dropped, not queued, and after a failed check it stays clear until a new start
 * succeeds or the state is reset.
 */
#include "services/analytics/event_tracker.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/attribution.h"
#include "services/analytics/attribution_ad_data_sender.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {
namespace {

using RevenueHandler = platform::Delegate<std::string, platform::AdInfo>;

// Subscribing and unsubscribing both build their delegate here, so Remove looks for exactly what
// Add stored.
RevenueHandler TrackAdRevenueDelegate() {
  return RevenueHandler::Bind<&EventTracker::TrackAdRevenue>();
}

// One list for both directions: an event added here is subscribed at start and released on reset.
std::array<platform::AtomicEvent<std::string, platform::AdInfo>*, 3> RevenueEvents() {
  platform::AdMediation& m = platform::Mediation();
  return {&m.OnInterstitialAdRevenuePaidEvent, &m.OnRewardedAdRevenuePaidEvent,
          &m.OnBannerAdRevenuePaidEvent};
}

// Analytics calls are outside calls: a failure is a log line, never an error for the caller.
template <class F>
void Send(const char* what, F&& send) {
  try {
    send();
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Sending ") + what + " failed: " + e.what());
  }
}

void LogStage(const char* eventName, int stageNum, const std::string& stageName) {
  const platform::AnalyticsParameter parameter{stageName,
                                               EventTracker::StageValue(stageNum, stageName)};
  // The lambda captures locals by reference, which holds because Send runs it before returning.
  Send(eventName, [&] { platform::Analytics().LogEvent(eventName, {&parameter, 1}); });
}

}  // namespace

std::atomic<const platform::AnalyticsApp*> EventTracker::_app{nullptr};
std::atomic<bool> EventTracker::_isInitialized{true};

std::string EventTracker::StageValue(int stageNum, const std::string& stageName) {
  // At least three digits, zero-padded after the sign: 7 -> "007", -7 -> "-007", 1234 -> "1234".
  const long long n = stageNum;
  // The value was widened first because the absolute value of the smallest int does not fit an
  // int: -2147483648 gives the digits "2147483648".
  std::string digits = std::to_string(std::llabs(n));
  // The size test also keeps the unsigned subtraction from wrapping.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return stageName + " " + (n < 0 ? "-" : "") + digits;
}

void EventTracker::TryStage(int stageNum, const std::string& stageName) {
  if (!_isInitialized.load(std::memory_order_acquire)) return;
  LogStage("Try", stageNum, stageName);
}

void EventTracker::ClearStage(int stageNum, const std::string& stageName) {
  // This goes to the attribution SDK, so it comes before the ready check and is sent even while
  // analytics is starting. Nothing records it, so clearing stage 10 twice sends it twice.
  if (stageNum == 10 || stageNum == 20 || stageNum == 30) {
    Send("a stage milestone",
         [&] { platform::Attribution().TrackEvent("Stage_" + std::to_string(stageNum)); });
  }
  if (!_isInitialized.load(std::memory_order_acquire)) return;
  LogStage("Clear", stageNum, stageName);
}

void EventTracker::LogCustomEvent(const std::string& eventName,
                                  const std::map<std::string, std::string>* parameters) {
  if (!_isInitialized.load(std::memory_order_acquire)) return;
  Send(eventName.c_str(), [&] {
    // Null and an empty map differ: null uses the call without parameters, an empty map passes an
    // empty list.
    if (!parameters) {
      platform::Analytics().LogEvent(eventName);
      return;
    }
    std::vector<platform::AnalyticsParameter> list;
    list.reserve(parameters->size());
    for (const auto& [name, value] : *parameters) list.push_back({name, value});
    platform::Analytics().LogEvent(eventName, list);
  });
}

void EventTracker::AfterFirstScene() { Initialize(); }

void EventTracker::Initialize() {
  // Cleared before the check starts. The continuation may finish on its own thread at any moment,
  // and clearing afterwards could overwrite its "ready" and drop every later event.
  _isInitialized.store(false, std::memory_order_release);
  // The continuation runs on the SDK's worker thread: nothing may escape it, and it must not
  // look the settings asset up, so its error line goes out at the level read here.
  const LogLevel level = ZelkitLogger::Level();
  auto continuation = [level](platform::DependencyStatus status) {
    try {
      if (status == platform::DependencyStatus::Available) {
        // The handle is stored before the flag is set, so a thread that sees the flag from this
        // start also sees the handle. If fetching it throws, the flag stays clear.
        _app.store(platform::Analytics().DefaultInstance(), std::memory_order_release);
        OnAnalyticsInitialized();
      } else {
        ZelkitLogger::Error("Could not resolve all analytics dependencies: " +
                                platform::DependencyStatusName(status),
                            level);
      }
    } catch (const std::exception& e) {
      ZelkitLogger::Error(std::string("Starting analytics failed: ") + e.what(), level);
    }
  };
  try {
    platform::Analytics().CheckAndFixDependenciesAsync(continuation);
  } catch (const std::exception& e) {
    // Covers a failure to launch the check; what fails inside the continuation is caught there.
    ZelkitLogger::Error(std::string("Starting analytics failed: ") + e.what());
  }
}

void EventTracker::OnAnalyticsInitialized() {
  // Set before the subscriptions, because TrackAdRevenue drops impressions that arrive while the
  // flag is clear.
  _isInitialized.store(true, std::memory_order_release);
  platform::AnalyticsSdk& analytics = platform::Analytics();
  analytics.LogEvent(analytics.EventAppOpen());
  for (auto* event : RevenueEvents()) event->Add(TrackAdRevenueDelegate());
}

void EventTracker::TrackAdRevenue(const std::string& adUnitID, const platform::AdInfo& adInfo) {
  (void)adUnitID;  // the ad-info record carries the unit that was paid
  // Still needed after subscribing: a later Initialize clears the flag while the handler stays on
  // the events.
  if (!_isInitialized.load(std::memory_order_acquire)) return;
  const std::array<platform::AnalyticsParameter, 6> parameters{{
      {"ad_platform", std::string(AttributionAdDataSender::AD_PLATFORM)},
      {"ad_source", adInfo.networkName},
      {"ad_unit_name", adInfo.adUnitIdentifier},
      {"ad_format", adInfo.adFormat},
      {"value", adInfo.revenue},
      {"currency", std::string(AttributionAdDataSender::AD_CURRENCY)},
  }};
  Send("ad_impression", [&] { platform::Analytics().LogEvent("ad_impression", parameters); });
}

bool EventTracker::isInitialized() { return _isInitialized.load(std::memory_order_acquire); }

bool EventTracker::hasApp() { return _app.load(std::memory_order_acquire) != nullptr; }

void EventTracker::ResetProcessState() {
  _isInitialized.store(true, std::memory_order_release);
  _app.store(nullptr, std::memory_order_release);
  // Each successful start adds the handler again, so Remove is repeated until it returns false.
  for (auto* event : RevenueEvents())
    while (event->Remove(TrackAdRevenueDelegate())) {
    }
}

}  // namespace Orvane
