#pragma once
// The ad types as a set of flags: a wrapper kind, or several of them at once.
#include <cstdint>

namespace Orvane {

enum class AdType : std::uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };

/// The union of two ad-type sets.
constexpr AdType operator|(AdType a, AdType b) {
  return static_cast<AdType>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
/// The types present in both sets.
constexpr AdType operator&(AdType a, AdType b) {
  return static_cast<AdType>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// Every type of All that is not in the set (so `types & ~AdType::Banner` clears the banner).
constexpr AdType operator~(AdType a) {
  return static_cast<AdType>(~static_cast<std::uint8_t>(a) &
                             static_cast<std::uint8_t>(AdType::All));
}

}  // namespace Orvane
