#pragma once
// The header-bidding SDK kind: started with an app id, told which mediation network it bids for,
// optionally allowed to use geolocation; it answers video and banner bid requests by slot with a
// success (a bid response) or a failure (an error). Both carry an opaque payload that the
// services hand to the ad-mediation SDK unchanged. Answers arrive later, on the main thread.
// Its pieces: this interface; the stand-in in platform/sdk/src/header_bidding.cpp; the sandbox in
// platform/sandbox/header_bidding_sandbox.*; the services wrapper in services/ads/ads_manager.* and
// each ad type's bid.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// The networks a bid can be made for; the services declare the ad-mediation SDK.
enum class BidMediationNetwork : int { None = 0, AdMediation = 5 };

/// A winning bid: its payload is meant for the mediation SDK, not for the caller.
struct BidResponse {
  std::string payload;
};

/// A failed bid: the payload tells the mediation SDK why there is no bid.
struct BidError {
  int code = 0;
  std::string message;
  std::string payload;
};

/// The ad format a bid is requested for.
enum class BidFormat { Video, Banner };

/// One bid request: size and slot, with the callbacks for its single answer.
struct BidRequest {
  BidFormat format = BidFormat::Video;
  int width = 0;
  int height = 0;
  std::string slotId;
  std::function<void(const BidResponse&)> onSuccess;
  std::function<void(const BidError&)> onFailure;

  /// A video (fullscreen) bid request of `width` x `height` for `slotId`.
  static BidRequest Video(int width, int height, std::string slotId);
  /// A banner bid request of `width` x `height` for `slotId`.
  static BidRequest Banner(int width, int height, std::string slotId);
  /// Hands the request (moved out, so this one is left empty) to the installed SDK.
  void Send();
};

class HeaderBidding {
 public:
  virtual ~HeaderBidding() = default;

  virtual void Initialize(std::string_view appId) = 0;                ///< starts the SDK
  virtual bool IsInitialized() const = 0;                             ///< true once started
  virtual void SetMediationNetwork(BidMediationNetwork network) = 0;  ///< who the bids are for
  virtual void SetUseGeoLocation(bool use) = 0;                       ///< allows geolocation
  /// Sends a bid request; one of its callbacks runs later on the main thread.
  virtual void Send(BidRequest request) = 0;
};

/// The installed header-bidding SDK; an inert one (never starts, never answers) when none is.
HeaderBidding& Bidding();
/// Installs the header-bidding SDK (null uninstalls).
void InstallBidding(HeaderBidding* sdk);

}  // namespace platform
