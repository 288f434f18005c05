#pragma once
// A simulated attribution SDK: it starts with an API key and secret of the right shapes, takes
// named events and ad-revenue reports, and keeps what it was sent. Every call is recorded under
// "attribution" with the key and secret masked (first four characters and length).
//
// [X] start with key and secret; a key or secret of the wrong shape (API key: 9 lower-case
//     letters, "_", 8 lower-case hexadecimal digits; secret: 32 lower-case hexadecimal digits) is
//     refused with a "startFailed" event, as the real service refuses unknown credentials
// [X] ad-network attribution registration
// [X] named events and ad-revenue reports, kept in order
// [ ] events and reports sent before a start are kept like any other, not queued
// [ ] nothing leaves the process; no attribution answers or deep links
#include <string>
#include <vector>

#include "platform/attribution.h"

namespace sandbox {

class AttributionSandbox final : public platform::AttributionSdk {
 public:
  /// The sandbox instance that InstallAttributionSandbox installs.
  static AttributionSandbox& Instance();

  /// Not started, everything sent forgotten.
  void Reset();

  bool started() const { return started_; }        ///< a start with valid credentials happened
  bool registered() const { return registered_; }  ///< registered for ad-network attribution
  /// Events sent, in order.
  const std::vector<std::string>& events() const { return events_; }
  /// Revenue reports sent, in order.
  const std::vector<platform::AttributionAdRevenue>& revenue() const { return revenue_; }

  void Start(std::string_view apiKey, std::string_view secretKey) override;
  void RegisterForAdNetworkAttribution() override;
  void TrackEvent(std::string_view eventName) override;
  void TrackAdRevenue(const platform::AttributionAdRevenue& report) override;

 private:
  bool started_ = false;
  bool registered_ = false;
  std::vector<std::string> events_;
  std::vector<platform::AttributionAdRevenue> revenue_;
};

/// Makes the sandbox the installed attribution SDK, freshly reset.
void InstallAttributionSandbox();
/// Resets the sandbox to a fresh process.
void ResetAttributionSandbox();

}  // namespace sandbox
