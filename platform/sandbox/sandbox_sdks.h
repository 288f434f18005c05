#pragma once
// Installs every simulated SDK at once, and returns them all to a fresh process's state for a
// relaunch inside the same process.
namespace sandbox {

/// Installs every sandbox SDK kind (consent form, Android bridge and the ad network's settings
/// class, social, attribution, analytics, ad mediation, header bidding, the bidding network's
/// Android library, audio ads, in-game ads, in-app review), each freshly reset.
void InstallSandboxSdks();
/// Resets every sandbox SDK to a fresh process's state; what they persisted in the data folder
/// (the shared preferences) stays for the relaunch to find.
void ResetSandboxSdks();

}  // namespace sandbox
