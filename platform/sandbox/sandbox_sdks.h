#pragma once
// Installs every simulated SDK at once, returns them all to a fresh process's state for a
// relaunch inside the same process, and reads the profile they all share.
//
// The profile is checked whole when it is read, against the members each sandbox declares next
// to its description (kAnalyticsProfile in analytics_sandbox.h, ...). A new member is one more
// line in its sandbox's array; a new sandbox declares its own array and adds its section to
// ProfileSections() in sandbox_sdks.cpp.
#include <span>
#include <string>

#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// Every section a profile may hold, with its members.
std::span<const ProfileSection> ProfileSections();
/// Reads the profile file at `path`, checks it against ProfileSections() and makes it the profile
/// of every sandbox; a ConfigError naming the file (and the member) when it cannot be read, is
/// not JSON, or holds a section or member that is unknown or of the wrong kind.
void LoadSandboxProfile(const std::string& path);

/// Installs every sandbox SDK kind (consent form, Android bridge and the ad network's settings
/// class, social, attribution, analytics, ad mediation, header bidding, the bidding network's
/// Android library, audio ads, in-game ads, in-app review), each freshly reset.
void InstallSandboxSdks();
/// Resets every sandbox SDK to a fresh process's state; what they persisted in the data folder
/// (the shared preferences) stays for the relaunch to find.
void ResetSandboxSdks();

}  // namespace sandbox
