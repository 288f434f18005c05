#pragma once
// The audio logo ad wrapper, as the ads manager sees it. This form has no audio-ad SDK behind it
// yet and answers as an SDK that has not started: never ready, nothing to show. Starting the SDK
// with the privacy values, placing the logo, the automatic show after interstitial closes and the
// revenue reports come with the audio-ad SDK kind.
#include "platform/object.h"
#include "platform/ui.h"
#include "services/ads/ad_type_base.h"

namespace Orvane {

class PlayOn final : public AdTypeBase {
 public:
  PlayOn() = default;

  /// Starts the audio-ad SDK (none is attached yet, so it stays unstarted).
  void Initialize();
  /// Whether the audio-ad SDK has started; logs when it has not.
  bool IsReady() override;
  /// Starts the audio ad on request; false while there is none to show.
  bool Show() override;
  /// Closes a playing audio ad.
  void Hide();
  /// Attaches the logo (at a logo position value) to a UI rect inside `canvas`.
  void LinkLogoToRect(int position, platform::UIRect* rect, platform::GameObject* canvas);
  /// Detaches from the audio-ad SDK.
  void Dispose() override {}
};

}  // namespace Orvane
