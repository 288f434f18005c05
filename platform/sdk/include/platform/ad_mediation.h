#pragma once
// The ad-mediation SDK kind: start with a key, consent flags, interstitial, rewarded and banner ad
// units with their events, revenue-paid events with an ad-info record, local extra parameters and
// a debugger screen. Events are delivered on the main thread; their handler lists are swapped
// atomically, so handlers may be added and removed from any thread.
// Its pieces: this interface; the stand-in in platform/sdk/src/ad_mediation.cpp; the sandbox in
// platform/sandbox/mediation_sandbox.*; the services wrapper in services/ads/ads_manager.*,
// interstitial.*, rewarded.*, banner.*.
#include <string>
#include <string_view>

#include "platform/event.h"

namespace platform {

/// What the SDK reports about a loaded or shown ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  ///< "INTER", "REWARDED", "BANNER"
  std::string networkName;
  std::string placement;
  double revenue = 0.0;  ///< US dollars
};

/// Error codes the SDK reports in ErrorInfo::code; other codes have no name.
enum class ErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
  AdLoadFailed = -5001,
  SdkNotInitialized = -5601,  ///< a load asked for before the SDK's start completed
  AdExpired = -5602,          ///< a show of an ad held past the network's expiry time
};

/// The SDK's name for an error code ("NoFill"), or null when the code has none.
const char* ErrorCodeName(int code);

/// Why a load or a display failed.
struct ErrorInfo {
  int code = 0;
  std::string message;
  std::string ToString() const;  ///< "code: message"
};

/// The reward a rewarded ad grants.
struct Reward {
  std::string label;
  int amount = 0;
};

/// What the SDK reports when it has started.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode;
};

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

class AdMediation {
 public:
  /// Local extra parameter key carrying a header-bidding response.
  static constexpr const char* kHeaderBiddingResponseKey = "amazon_ad_response";
  /// Local extra parameter key carrying a header-bidding error.
  static constexpr const char* kHeaderBiddingErrorKey = "amazon_ad_error";

  virtual ~AdMediation() = default;

  virtual void SetSdkKey(std::string_view key) = 0;          ///< the SDK key used by the start
  virtual void InitializeSdk() = 0;                          ///< starts the SDK (no ad-unit list)
  virtual bool IsInitialized() const = 0;                    ///< true once started
  virtual void SetHasUserConsent(bool consent) = 0;          ///< the GDPR consent flag
  virtual void SetDoNotSell(bool doNotSell) = 0;             ///< the CCPA do-not-sell flag
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;  ///< the age-restricted flag
  virtual void ShowMediationDebugger() = 0;                  ///< opens the debugger screen

  virtual bool IsInterstitialReady(std::string_view adUnitId) = 0;  ///< a loaded ad is held
  virtual void LoadInterstitial(std::string_view adUnitId) = 0;     ///< starts a load
  /// Shows the loaded interstitial (placement and custom data may be empty).
  virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement,
                                std::string_view customData) = 0;
  /// Sets a local extra parameter for the next load of an interstitial ad unit.
  virtual void SetInterstitialLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                  std::string_view value) = 0;

  virtual bool IsRewardedAdReady(std::string_view adUnitId) = 0;  ///< a loaded ad is held
  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;     ///< starts a load
  /// Shows the loaded rewarded ad (placement and custom data may be empty).
  virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement,
                              std::string_view customData) = 0;
  /// Sets a local extra parameter for the next load of a rewarded ad unit.
  virtual void SetRewardedAdLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                std::string_view value) = 0;

  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;  ///< loads
  virtual void ShowBanner(std::string_view adUnitId) = 0;     ///< shows a created banner
  virtual void HideBanner(std::string_view adUnitId) = 0;     ///< hides it
  virtual void DestroyBanner(std::string_view adUnitId) = 0;  ///< removes it
  /// Sets a local extra parameter for a banner ad unit.
  virtual void SetBannerLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                            std::string_view value) = 0;

  AtomicEvent<SdkConfiguration> OnSdkInitializedEvent;

  AtomicEvent<std::string, AdInfo> OnInterstitialLoadedEvent;
  AtomicEvent<std::string, ErrorInfo> OnInterstitialLoadFailedEvent;
  AtomicEvent<std::string, ErrorInfo, AdInfo> OnInterstitialAdFailedToDisplayEvent;
  AtomicEvent<std::string, AdInfo> OnInterstitialDisplayedEvent;
  AtomicEvent<std::string, AdInfo> OnInterstitialHiddenEvent;
  AtomicEvent<std::string, AdInfo> OnInterstitialAdRevenuePaidEvent;

  AtomicEvent<std::string, AdInfo> OnRewardedAdLoadedEvent;
  AtomicEvent<std::string, ErrorInfo> OnRewardedAdLoadFailedEvent;
  AtomicEvent<std::string, ErrorInfo, AdInfo> OnRewardedAdFailedToDisplayEvent;
  AtomicEvent<std::string, AdInfo> OnRewardedAdDisplayedEvent;
  AtomicEvent<std::string, AdInfo> OnRewardedAdHiddenEvent;
  AtomicEvent<std::string, Reward, AdInfo> OnRewardedAdReceivedRewardEvent;
  AtomicEvent<std::string, AdInfo> OnRewardedAdRevenuePaidEvent;

  AtomicEvent<std::string, AdInfo> OnBannerAdLoadedEvent;
  AtomicEvent<std::string, ErrorInfo> OnBannerAdLoadFailedEvent;
  AtomicEvent<std::string, AdInfo> OnBannerAdRevenuePaidEvent;
};

/// The installed ad-mediation SDK; the front end installs one before the services start. When
/// none is installed this is an inert SDK that never starts, never fills and records nothing.
AdMediation& Mediation();
/// Installs the ad-mediation SDK (null uninstalls).
void InstallMediation(AdMediation* sdk);

}  // namespace platform
