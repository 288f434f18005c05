/*
 * Builds bid requests and passes them to the installed header-bidding SDK. A request is made by
 * Video() or Banner(), given its callbacks by the caller, then sent; with nothing installed it is
 * dropped and neither callback runs.
 */
#include "platform/header_bidding.h"

#include <utility>

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: it never starts and never answers a request.
class InertBidding final : public HeaderBidding {
 public:
  void Initialize(std::string_view) override {}
  bool IsInitialized() const override { return false; }
  void SetMediationNetwork(BidMediationNetwork) override {}
  void SetUseGeoLocation(bool) override {}
  void Send(BidRequest) override {}
};

}  // namespace

BidRequest BidRequest::Video(int width, int height, std::string slotId) {
  BidRequest r;
  r.format = BidFormat::Video;
  r.width = width;
  r.height = height;
  r.slotId = std::move(slotId);
  return r;
}

BidRequest BidRequest::Banner(int width, int height, std::string slotId) {
  // Reuses the video builder for the shared fields, so the format must be overwritten afterwards.
  BidRequest r = Video(width, height, std::move(slotId));
  r.format = BidFormat::Banner;
  return r;
}

// The slot id and callbacks move into the SDK's own copy, so fill in a new request rather than
// sending this one twice.
void BidRequest::Send() { Bidding().Send(std::move(*this)); }

HeaderBidding& Bidding() { return InstalledSdk<HeaderBidding>::OrStandIn<InertBidding>(); }

void InstallBidding(HeaderBidding* sdk) { InstalledSdk<HeaderBidding>::Install(sdk); }

}  // namespace platform
