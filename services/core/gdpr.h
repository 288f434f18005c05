#pragma once
// The country-based GDPR test: whether the device's system locale names a country where GDPR
// applies. Kept for the layer's own use; the ad SDKs are given the consent SDK's stored value
// (Privacy::IS_GDPR_APPLICABLE) instead.
#include <array>
#include <string>

namespace Orvane {

class GDPR {
 public:
  /// The ISO 3166-1 alpha-2 codes (upper case) of the countries where GDPR applies.
  static const std::array<const char*, 74> Countries;

  /// The country code of the device's system locale; empty when it cannot be read.
  static std::string GetCountry();
  /// True when GetCountry() is exactly one of Countries (case-sensitive).
  static bool IsApplicable();
};

}  // namespace Orvane
