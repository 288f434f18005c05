#pragma once
// Passes data-processing options (such as "LDU", limited data use) to one ad network's Android
// settings class. A failing call is written to the engine's information log and ignored.
#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

class AdNetworkDataProcessing {
 public:
  /// Sets the options without a region.
  static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions);
  /// Sets the options for a country and a state.
  static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions,
                                       std::int32_t country, std::int32_t state);
};

}  // namespace Orvane
