#pragma once
// The bidding network's Android library inside the simulated Android runtime: its main class with
// the two static skip-offset setters, each taking a java.lang.Integer. Calls go through the
// Android bridge sandbox, which records them under "android"; the offsets set are kept.
//
// [X] the two static setters (a non-Integer argument throws IllegalArgumentException)
// [X] an app built without the library (profile): ClassNotFoundException, as the runtime says
// [ ] nothing else of the library (its own ads, its start)
//
// Profile section "bidnetwork" (every key optional):
//   "present"  bool  the library is in the app (true)
#include <optional>

#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "bidnetwork" may hold (described above).
inline constexpr ProfileMember kBidNetworkProfile[] = {
    {"present", ProfileType::Bool},
};

class BidNetworkLibrarySandbox {
 public:
  /// The sandbox instance that InstallBidNetworkLibrarySandbox installs.
  static BidNetworkLibrarySandbox& Instance();

  /// Forgets the offsets and, when the library is present, registers its class with the Android
  /// bridge sandbox (which a reset of its own forgets, so this runs after it).
  void Reset();
  /// Whether the library is in the app (a script setting wins over the profile until Reset).
  void SetPresent(bool present);

  std::optional<int> htmlSkipOffset() const { return html_; }    ///< the HTML offset set
  std::optional<int> videoSkipOffset() const { return video_; }  ///< the video offset set

 private:
  void Register();

  std::optional<int> html_, video_;
};

/// Registers the library with the Android bridge sandbox, freshly reset.
void InstallBidNetworkLibrarySandbox();
/// Resets the library (after the Android bridge sandbox was reset).
void ResetBidNetworkLibrarySandbox();

}  // namespace sandbox
