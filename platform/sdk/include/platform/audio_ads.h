#pragma once
// The audio-ad SDK kind: audio adverts with a small on-screen logo. The SDK starts with an API key
// and a store id and reports the end of its start (or a failure with a code and a message); it
// takes the privacy values, a pause hook, and keeps a persistent main-thread dispatcher object
// that components can be added to. Ad units are made per ad unit type; a logo unit places its logo
// at a screen anchor or on a UI rect, shows and closes its ad and reports each impression. Events
// are delivered on the main thread.
// Its pieces: this interface; the stand-in in platform/sdk/src/audio_ads.cpp; the sandbox in
// platform/sandbox/audio_ads_sandbox.*; the services wrapper in services/ads/play_on.*,
// play_on_anchor.*.
#include <memory>
#include <string>
#include <string_view>

#include "platform/event.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace platform {

/// The SDK's ad unit types; the logo audio ad is value 2.
enum class AudioAdUnitType : int { AudioBannerAd = 0, AudioRewardedBannerAd = 1, AudioLogoAd = 2 };

/// The SDK's name for an ad unit type ("AudioLogoAd").
const char* AudioAdUnitTypeName(AudioAdUnitType type);

/// The logo positions: 0 top left, 1 top centre, 2 top right, 3 centre left, 4 centred, 5 centre
/// right, 6 bottom left, 7 bottom centre, 8 bottom right.
enum class AudioLogoPosition : int {
  TopLeft,
  TopCenter,
  TopRight,
  CenterLeft,
  Centered,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// How a logo linked to a UI rect takes its size; flexible is value 0.
enum class AudioLogoSizing : int { Flexible = 0, Fixed = 1 };

/// What an impression reports.
struct AudioImpressionData {
  AudioAdUnitType adType = AudioAdUnitType::AudioLogoAd;
  double revenue = 0.0;  ///< per thousand impressions, US dollars
  std::string placementId;
};

/// One ad unit of the SDK.
class AudioAdUnit {
 public:
  virtual ~AudioAdUnit() = default;
  /// Places the logo at a screen anchor with offsets and a size.
  virtual void SetLogo(AudioLogoPosition position, int xOffset, int yOffset, int size) = 0;
  /// Places the logo on a UI rect inside `canvas`.
  virtual void LinkLogoToRectTransform(AudioLogoPosition position, UIRect* rect, GameObject* canvas,
                                       AudioLogoSizing sizing) = 0;
  virtual bool IsAdAvailable() = 0;  ///< an ad can be shown now
  virtual void ShowAd() = 0;         ///< starts the ad
  virtual void CloseAd() = 0;        ///< closes a playing ad
  virtual void Dispose() = 0;        ///< releases the unit; it answers nothing afterwards

  AtomicEvent<AudioImpressionData> OnImpression;
};

class AudioAds {
 public:
  virtual ~AudioAds() = default;
  /// Starts the SDK; OnInitializationFinished or OnInitializationFailed follows.
  virtual void Initialize(std::string_view apiKey, std::string_view storeId) = 0;
  virtual bool IsInitialized() const = 0;  ///< true once the start has finished
  /// The GDPR consent and its consent string.
  virtual void SetGdprConsent(bool consent, std::string_view consentString) = 0;
  /// The do-not-sell flag and the US-privacy string.
  virtual void SetDoNotSell(bool applies, std::string_view privacyString) = 0;
  virtual void SetIsChildDirected(bool childDirected) = 0;  ///< the child-directed flag
  virtual void OnApplicationPause(bool paused) = 0;         ///< the app was paused or resumed
  /// The SDK's persistent main-thread dispatcher object (made on first use), or null when the
  /// engine cannot hold one.
  virtual GameObject* MainThreadDispatcher() = 0;
  /// A new ad unit of `type`.
  virtual std::unique_ptr<AudioAdUnit> CreateAdUnit(AudioAdUnitType type) = 0;

  AtomicEvent<> OnInitializationFinished;
  AtomicEvent<int, std::string> OnInitializationFailed;
};

/// The installed audio-ad SDK; when none is installed an inert one that never starts and whose
/// units never have an ad.
AudioAds& AudioAdsSdk();
/// Installs the audio-ad SDK (null uninstalls).
void InstallAudioAds(AudioAds* sdk);

}  // namespace platform
