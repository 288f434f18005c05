#pragma once
// A simulated ad network's Android settings class: it keeps the data-processing options last set,
// reached through the Android bridge sandbox's static calls. Every call is recorded under
// "adnetwork".
//
// [X] setDataProcessingOptions(options) and (options, country, state), recorded and kept
// [X] a library left out of the app: calls throw ClassNotFoundException
// [ ] the options have no effect on any ad
//
// Profile section "adnetwork" (every key optional):
//   "present"  bool  the network's library is in the app (true)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_network_settings.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "adnetwork" may hold (described above).
inline constexpr ProfileMember kAdNetworkProfile[] = {
    {"present", ProfileType::Bool},
};

class AdNetworkSettingsSandbox final : public platform::AdNetworkSettings {
 public:
  /// What the last call set.
  struct Options {
    std::vector<std::string> options;
    std::optional<std::int32_t> country;
    std::optional<std::int32_t> state;
  };

  /// The sandbox instance that InstallAdNetworkSettingsSandbox installs.
  static AdNetworkSettingsSandbox& Instance();

  /// Forgets the options and the script.
  void Reset();
  /// Whether the network's library is in the app (a script setting wins over the profile).
  void SetPresent(bool present);
  /// The options of the last successful call, or none.
  const std::optional<Options>& last() const { return last_; }

  void SetDataProcessingOptions(const std::vector<std::string>& options) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options, std::int32_t country,
                                std::int32_t state) override;

 private:
  void Set(Options options);

  std::optional<bool> present_;
  std::optional<Options> last_;
};

/// Makes the sandbox the installed ad-network settings class, freshly reset.
void InstallAdNetworkSettingsSandbox();
/// Resets the sandbox to a fresh process.
void ResetAdNetworkSettingsSandbox();

}  // namespace sandbox
