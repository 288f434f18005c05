/*
 * Answers bid requests after a latency with a made-up payload or an error. Send numbers and
 * records the request, then a delayed closure settles the outcome from the state at that later
 * moment: start, request validity, scripted failures, then a draw against the fill rate. Draws
 * come from a generator that Reset seeds again, so the same calls in the same order give the same
 * fills. The mediation network and location flag are kept but do not affect the outcome.
 */
#include "platform/sandbox/header_bidding_sandbox.h"

#include <utility>

#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "bidding";

const char* FormatName(platform::BidFormat format) {
  return format == platform::BidFormat::Banner ? "banner" : "video";
}

}  // namespace

HeaderBiddingSandbox& HeaderBiddingSandbox::Instance() {
  static HeaderBiddingSandbox sandbox;
  return sandbox;
}

void HeaderBiddingSandbox::Reset() {
  // Makes answers still pending recognise that they belong to an earlier run and drop out.
  ++epoch_;
  requests_ = 0;
  appId_.clear();
  initialized_ = false;
  network_ = platform::BidMediationNetwork::None;
  useGeoLocation_ = false;
  failRequests_ = 0;
  failCode_ = kNoBid;
  neverAnswer_ = false;
  fillRate_.reset();
  latency_.reset();
  generator_ = SandboxProfile::Value<std::uint64_t>(kSdk, "seed", 1);
}

void HeaderBiddingSandbox::FailNextRequests(int count, int errorCode) {
  failRequests_ = count;
  failCode_ = errorCode;
}
void HeaderBiddingSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }
void HeaderBiddingSandbox::SetFillRate(double rate) { fillRate_ = rate; }
void HeaderBiddingSandbox::SetLatency(double seconds) { latency_ = seconds; }

double HeaderBiddingSandbox::NextUnit() {
  // splitmix64: small, fast and the same on every platform and standard library.
  std::uint64_t z = (generator_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, which a double holds exactly, and scales them to 0 up to but not
  // including 1. A fill rate of 1.0 therefore always fills and 0 never does.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void HeaderBiddingSandbox::Initialize(std::string_view appId) {
  SdkRecorder::Record(kSdk, "call", "Initialize", {{"appId", appId}});
  appId_ = std::string(appId);
  // An empty app id leaves the sandbox not started, and even undoes an earlier successful start.
  initialized_ = !appId_.empty();
}

void HeaderBiddingSandbox::SetMediationNetwork(platform::BidMediationNetwork network) {
  SdkRecorder::Record(kSdk, "call", "SetMediationNetwork",
                      {{"network", static_cast<int>(network)}});
  network_ = network;
}

void HeaderBiddingSandbox::SetUseGeoLocation(bool use) {
  SdkRecorder::Record(kSdk, "call", "SetUseGeoLocation", {{"use", use}});
  useGeoLocation_ = use;
}

void HeaderBiddingSandbox::Send(platform::BidRequest request) {
  const int number = ++requests_;
  SdkRecorder::Record(kSdk, "call", "Send",
                      {{"format", FormatName(request.format)},
                       {"width", request.width},
                       {"height", request.height},
                       {"slotId", request.slotId}});
  // The request has already been numbered and recorded here, so it still uses up a number.
  // Requests sent before the switch was set keep their pending answers.
  if (neverAnswer_) return;
  const double latency = latency_ ? *latency_ : SandboxProfile::Value<double>(kSdk, "latency", 0.3);
  // The closure owns the request, since the parameter is gone by the time it runs. An Initialize
  // made during the latency still counts for this request.
  After(latency, [this, epoch = epoch_, number, request = std::move(request)] {
    if (epoch != epoch_) return;
    int code = 0;
    // The order decides what a request uses up. One refused as not started or malformed leaves the
    // scripted failure count alone, and neither it nor a scripted failure takes a draw, so later
    // fills do not shift.
    if (!initialized_)
      code = kNotInitialized;
    else if (request.slotId.empty() || request.width <= 0 || request.height <= 0)
      code = kBadRequest;
    else if (failRequests_ > 0) {
      --failRequests_;
      code = failCode_;
    } else if (NextUnit() >=
               (fillRate_ ? *fillRate_ : SandboxProfile::Value<double>(kSdk, "fillRate", 1.0)))
      code = kNoBid;

    if (code == 0) {
      // The number makes payloads differ for repeated requests to one slot: a first banner request
      // for slot "top" gives "bid:banner:top:1", a second "bid:banner:top:2".
      platform::BidResponse response{std::string("bid:") + FormatName(request.format) + ":" +
                                     request.slotId + ":" + std::to_string(number)};
      SdkRecorder::Record(kSdk, "event", "OnBidSuccess",
                          {{"slotId", request.slotId}, {"payload", response.payload}});
      if (request.onSuccess) request.onSuccess(response);
      return;
    }
    platform::BidError error;
    error.code = code;
    // A scripted code other than the two named here also reads "no bid", but the payload keeps the
    // code: 7 for slot "top" gives "error:7:top".
    error.message = code == kNotInitialized ? "not initialized"
                    : code == kBadRequest   ? "bad request"
                                            : "no bid";
    error.payload = "error:" + std::to_string(code) + ":" + request.slotId;
    SdkRecorder::Record(kSdk, "event", "OnBidFailure",
                        {{"slotId", request.slotId}, {"code", code}, {"payload", error.payload}});
    if (request.onFailure) request.onFailure(error);
  });
}

void InstallHeaderBiddingSandbox() {
  // Reset comes first, so the installed SDK starts with no settings or pending answers left over.
  HeaderBiddingSandbox::Instance().Reset();
  platform::InstallBidding(&HeaderBiddingSandbox::Instance());
}

void ResetHeaderBiddingSandbox() { HeaderBiddingSandbox::Instance().Reset(); }

}  // namespace sandbox
