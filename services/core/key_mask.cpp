#include "services/core/key_mask.h"

#include "platform/utf8.h"

namespace Orvane {

std::string MaskKey(std::string_view key) {
  if (key.empty()) return "(empty)";
  // A short key would be half given away by four characters: show only its length.
  constexpr std::size_t kShownFrom = 16;
  // Four whole characters, so the mask never ends inside one; a stray byte shows as U+FFFD.
  std::string masked =
      key.size() >= kShownFrom ? platform::utf8::Repaired(platform::utf8::Prefix(key, 4)) : "";
  masked += "…(" + std::to_string(key.size()) + ")";
  return masked;
}

}  // namespace Orvane
