#include "app/window/advert_feed.h"

#include <algorithm>

#include "platform/sandbox/mediation_sandbox.h"
#include "platform/time.h"

namespace app {

using sandbox::MediationSandbox;

void LetPlayerCloseAdverts() { MediationSandbox::Instance().SetPlayerCloses(true); }

void FillAdvertView(desktop::AdvertView& view, bool closeClicked) {
  MediationSandbox& sdk = MediationSandbox::Instance();
  if (closeClicked) sdk.CloseFullscreen();
  const auto& shown = sdk.shownFullscreen();
  desktop::AdvertCard& card = view.card;
  card.shown = shown.has_value();
  if (!shown) return;
  const bool rewarded = shown->format == MediationSandbox::Format::Rewarded;
  card.title = rewarded ? "Rewarded" : "Interstitial";
  card.detail = rewarded ? "Watch to the end for your reward" : shown->info.networkName;
  const double elapsed = platform::Time::realtimeSinceStartup() - shown->displayedAt;
  card.secondsLeft = static_cast<float>(std::max(0.0, shown->viewTime - elapsed));
  card.closable = shown->waitingForClose;
}

}  // namespace app
