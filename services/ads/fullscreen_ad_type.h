#pragma once
// The base of the interstitial and rewarded wrappers: the load retry back-off. Every failed load
// waits one RetryInterval longer than the last, up to MaxRetryCount intervals (25, 50, 75, 75 ...
// seconds); the cap limits the wait, not the number of retries. A successful load starts over.
#include <algorithm>
#include <cstdint>

#include "services/ads/ad_type_base.h"

namespace Orvane {

class FullscreenAdType : public AdTypeBase {
 public:
  static constexpr int MaxRetryCount = 3;
  static constexpr int RetryInterval = 25;

  /// The failed loads counted since the last successful one, capped at MaxRetryCount.
  std::int32_t retryAttempt() const { return _retryAttempt; }

 protected:
  /// Counts one more failed load; returns the seconds to wait before loading again.
  float NextRetryDelay() {
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    return static_cast<float>(_retryAttempt * RetryInterval);
  }

  std::int32_t _retryAttempt = 0;
};

}  // namespace Orvane
