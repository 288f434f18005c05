#pragma once
// The order in which the ads manager creates its three ad wrappers. Each value packs three AdType
// flags in 3-bit groups: the first type in bits 6 to 8, the second in bits 3 to 5, the third in
// bits 0 to 2.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvane {

enum class AdInitializationOrder : std::uint16_t {
  Inter_Reward_Banner = 161,
  Inter_Banner_Reward = 140,
  Reward_Inter_Banner = 273,
  Reward_Banner_Inter = 266,
  Banner_Inter_Reward = 84,
  Banner_Reward_Inter = 98,
};

/// The enumerator name of an order ("Banner_Inter_Reward"), or null for a value that is none.
constexpr const char* AdInitializationOrderName(AdInitializationOrder order) {
  switch (order) {
    case AdInitializationOrder::Inter_Reward_Banner:
      return "Inter_Reward_Banner";
    case AdInitializationOrder::Inter_Banner_Reward:
      return "Inter_Banner_Reward";
    case AdInitializationOrder::Reward_Inter_Banner:
      return "Reward_Inter_Banner";
    case AdInitializationOrder::Reward_Banner_Inter:
      return "Reward_Banner_Inter";
    case AdInitializationOrder::Banner_Inter_Reward:
      return "Banner_Inter_Reward";
    case AdInitializationOrder::Banner_Reward_Inter:
      return "Banner_Reward_Inter";
  }
  return nullptr;
}

/// The order with the given enumerator name, or none.
constexpr std::optional<AdInitializationOrder> ParseAdInitializationOrder(std::string_view name) {
  for (AdInitializationOrder o :
       {AdInitializationOrder::Inter_Reward_Banner, AdInitializationOrder::Inter_Banner_Reward,
        AdInitializationOrder::Reward_Inter_Banner, AdInitializationOrder::Reward_Banner_Inter,
        AdInitializationOrder::Banner_Inter_Reward, AdInitializationOrder::Banner_Reward_Inter})
    if (name == AdInitializationOrderName(o)) return o;
  return std::nullopt;
}

}  // namespace Orvane
