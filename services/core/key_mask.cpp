#include "services/core/key_mask.h"

namespace Orvane {

std::string MaskKey(std::string_view key) {
  if (key.empty()) return "(empty)";
  // A short key would be half given away by four characters: show only its length.
  constexpr std::size_t kShownFrom = 16;
  std::string masked(key.size() >= kShownFrom ? key.substr(0, 4) : std::string_view());
  masked += "…(" + std::to_string(key.size()) + ")";
  return masked;
}

}  // namespace Orvane
