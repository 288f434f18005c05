#include "services/ads/skip_offset_workaround.h"

#include <cstdint>
#include <exception>
#include <string>

#include "platform/android_bridge.h"
#include "platform/bid_network_library.h"
#include "platform/log.h"

namespace Orvane {

void SkipOffsetWorkaround::SetOffset() {
  // The class handle and the boxed integer are released when they leave this scope, whether or
  // not a step threw.
  try {
    const platform::AndroidClass network(platform::kBidNetworkClass);
    const platform::AndroidRef offset =
        platform::Android().New("java.lang.Integer", {std::int32_t{INTERSTITIAL_SKIP_OFFSET}});
    network.CallStatic(platform::kBidNetworkHtmlSkipOffset, {offset});
    network.CallStatic(platform::kBidNetworkVideoSkipOffset, {offset});
    platform::Log::Info("[FIX] Bidding network interstitial skip offset set to " +
                        std::to_string(INTERSTITIAL_SKIP_OFFSET) + " seconds");
  } catch (const std::exception& e) {
    platform::Log::Info(e.what());
  }
}

}  // namespace Orvane
