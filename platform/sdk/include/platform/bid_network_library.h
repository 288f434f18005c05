#pragma once
// The Android library of the bidding network whose fullscreen ads the services fix at start-up:
// its main class takes the skip offset of HTML and of video interstitials (a boxed integer of
// seconds) through two static setters. The library is reached only through the Android bridge;
// an app built without it answers ClassNotFoundException.
// Its pieces: this interface; the stand-in in the Android bridge's (no library:
// ClassNotFoundException); the sandbox in platform/sandbox/bid_network_library_sandbox.*; the
// services wrapper in services/ads/skip_offset_workaround.*.

namespace platform {

/// The library's main class on the Android runtime.
inline constexpr const char* kBidNetworkClass = "com.bidnetwork.sdk.BidNetworkAds";
/// The static setter of the HTML interstitials' skip offset.
inline constexpr const char* kBidNetworkHtmlSkipOffset = "setHtmlInterstitialSkipOffset";
/// The static setter of the video interstitials' skip offset.
inline constexpr const char* kBidNetworkVideoSkipOffset = "setVideoInterstitialSkipOffset";

}  // namespace platform
