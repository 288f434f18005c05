#pragma once
// A simulated header-bidding SDK: it starts with an app id and answers each video or banner bid
// request after a latency with a bid (fill) or an error (no bid), both carrying an opaque payload.
// Every call and answer goes to sandbox::SdkRecorder under "bidding"; answers come later through
// sandbox::After, on the main thread.
//
// [X] start with an app id, the declared mediation network and the geolocation switch (recorded)
// [X] video and banner requests by slot: success or failure after a latency, exactly one answer
// [X] fill from the profile's fill rate, drawn from the sandbox's own seeded generator
// [X] requests before the start, or with an empty slot, fail
// [X] payloads: "bid:<format>:<slot>:<request number>" and "error:<code>:<slot>"
// [ ] no auctions or prices: a bid is a payload only
//
// Profile section "bidding" (every key optional):
//   "seed"      integer seed of the fill generator (1)
//   "fillRate"  0..1    chance that a request gets a bid (1.0)
//   "latency"   seconds from a request to its answer (0.3)
//
// Tests script it through its C++ API (a script setting wins over the profile until Reset).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/header_bidding.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "bidding" may hold (described above).
inline constexpr ProfileMember kBiddingProfile[] = {
    {"seed", ProfileType::Seed},
    {"fillRate", ProfileType::Fraction},
    {"latency", ProfileType::Seconds},
};

class HeaderBiddingSandbox final : public platform::HeaderBidding {
 public:
  /// Error codes of failed requests.
  static constexpr int kNoBid = 1;
  static constexpr int kNotInitialized = 2;
  static constexpr int kBadRequest = 3;

  /// The sandbox instance that InstallHeaderBiddingSandbox installs.
  static HeaderBiddingSandbox& Instance();

  /// Forgets the start, the scripts and the pending answers; reseeds the fill generator.
  void Reset();
  /// The next `count` requests fail with `errorCode`, whatever the fill rate.
  void FailNextRequests(int count, int errorCode = kNoBid);
  /// While set, requests are recorded but never answered.
  void SetNeverAnswer(bool never);
  void SetFillRate(double rate);    ///< chance that a request gets a bid
  void SetLatency(double seconds);  ///< request to answer

  const std::string& appId() const { return appId_; }  ///< the app id the SDK was started with
  platform::BidMediationNetwork network() const { return network_; }  ///< the declared network
  bool useGeoLocation() const { return useGeoLocation_; }             ///< the geolocation switch

  void Initialize(std::string_view appId) override;
  bool IsInitialized() const override { return initialized_; }
  void SetMediationNetwork(platform::BidMediationNetwork network) override;
  void SetUseGeoLocation(bool use) override;
  void Send(platform::BidRequest request) override;

 private:
  double NextUnit();  // uniform in [0, 1)

  std::uint64_t generator_ = 0;
  std::uint64_t epoch_ = 0;
  int requests_ = 0;
  std::string appId_;
  bool initialized_ = false;
  platform::BidMediationNetwork network_ = platform::BidMediationNetwork::None;
  bool useGeoLocation_ = false;
  int failRequests_ = 0;
  int failCode_ = kNoBid;
  bool neverAnswer_ = false;
  std::optional<double> fillRate_, latency_;
};

/// Makes the sandbox the installed header-bidding SDK, freshly reset.
void InstallHeaderBiddingSandbox();
/// Resets the sandbox to a fresh process.
void ResetHeaderBiddingSandbox();

}  // namespace sandbox
