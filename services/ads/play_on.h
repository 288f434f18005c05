#pragma once
// The audio logo ad wrapper: starts the audio-ad SDK, hands it the player's privacy choices once
// it has started, places the logo at a screen anchor (legacy placement) or on a UI rect, shows
// the audio ad after every N-th closed interstitial (or on request when no rhythm is set) and
// reports each impression's revenue to the attribution SDK.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ad_mediation.h"
#include "platform/audio_ads.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "services/ads/ad_type_base.h"

namespace Orvane {

class PlayOn final : public AdTypeBase {
 public:
  /// The audio-ad network's name as the attribution service knows it.
  static constexpr const char* AD_PLATFORM = "audio_logo_network";
  /// The currency of the revenue reports.
  static constexpr const char* AD_CURRENCY = "USD";

  /// Forwards the app's pause and resume to the audio-ad SDK; lives on the SDK's dispatcher.
  class ApplicationLifecycleTracker : public platform::Component {
   public:
    CATBOX_COMPONENT(ApplicationLifecycleTracker)
    void OnApplicationPause(bool paused) override;
  };

  PlayOn() = default;
  PlayOn(const PlayOn&) = delete;
  PlayOn& operator=(const PlayOn&) = delete;

  /// Creates the logo ad unit, subscribes and starts the audio-ad SDK.
  void Initialize();
  /// Whether the audio-ad SDK has started; logs when it has not.
  bool IsReady() override;
  /// Starts the audio ad on request; false with a warning while an automatic rhythm is set.
  bool Show() override;
  /// Closes a playing audio ad.
  void Hide();
  /// Attaches the logo (at a logo position value) to a UI rect inside `canvas`, unless the
  /// settings ask for the legacy screen placement.
  void LinkLogoToRect(int position, platform::UIRect* rect, platform::GameObject* canvas);
  /// Leaves the interstitial close, disposes the ad unit and forgets it.
  void Dispose() override;

  /// The wrapper's state for diagnostics: {"sdkInitialized","shownCount","adAvailable"}; it
  /// writes no log line.
  nlohmann::json DebugState() const;

  /// Closed interstitials counted for the automatic rhythm.
  std::int32_t shownCount() const { return _shownCount; }
  /// Whether the ad unit has an ad to show now.
  bool isAdAvailable() const { return _adUnit && _adUnit->IsAdAvailable(); }

 private:
  void OnInitialized();
  static void OnInitializationFailed(int code, std::string message);
  void AutoShowPlayOn(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnAdImpression(platform::AudioImpressionData impressionData);

  // Declared before the tokens, so the impression token leaves the unit's event before it goes.
  std::unique_ptr<platform::AudioAdUnit> _adUnit;
  platform::Subscription _initialized;
  platform::Subscription _autoShow;
  platform::Subscription _impression;
  std::int32_t _shownCount = 0;
};

}  // namespace Orvane
