/*
 * Makes at most two attempts to link the logo. Awake caches the rect and the canvas object, Start
 * tries at once, and after a refusal the SDK's initialization event triggers the second try. Both
 * paths end in Finish.
 */
#include "services/ads/play_on_anchor.h"

#include "platform/audio_ads.h"
#include "services/ads/ads_manager.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {
namespace {

using Finished = platform::Delegate<>;

}  // namespace

void PlayOnAnchor::Awake() {
  _rt = gameObject().GetComponent<platform::UIRect>();
  platform::Canvas* canvas = platform::Canvas::Of(gameObject());
  _canvas = canvas ? &canvas->gameObject() : nullptr;
  if (!_canvas) ZelkitLogger::Error("PlayOnAnchor must be a descendant of Canvas!");
}

void PlayOnAnchor::Start() {
  if (AdsManager::LinkLogoToRect(_anchor, _rt, _canvas)) {
    Finish();
    return;
  }
  // Replacing the token removes an earlier subscription first, so it is never there twice.
  _sdkInitialized = platform::AudioAdsSdk().OnInitializationFinished.Subscribe(
      Finished::Bind<&PlayOnAnchor::OnSdkInitialized>(this));
}

void PlayOnAnchor::OnSdkInitialized() {
  // The result is ignored: a second refusal also finishes the anchor, so finished() is no proof of
  // a linked logo.
  AdsManager::LinkLogoToRect(_anchor, _rt, _canvas);
  Finish();
}

void PlayOnAnchor::Finish() {
  _finished = true;
  SetEnabled(false);
}

void PlayOnAnchor::OnDisable() { _sdkInitialized.Unsubscribe(); }

}  // namespace Orvane
