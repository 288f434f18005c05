#include "app/window/advert_feed.h"

#include <algorithm>
#include <string>

#include "app/record/session_recorder.h"
#include "platform/object.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/sandbox/audio_ads_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace app {

using sandbox::MediationSandbox;

namespace {

// What a phone would have opened outside the app (a store page, the mediation debugger), shown as
// a card until the player closes it. The counts seen so far start from a launch's fresh state.
struct Opened {
  std::size_t urls = 0;
  int debuggers = 0;
  std::string title;
  std::string detail;
};

Opened& Outside() {
  static Opened opened;
  return opened;
}

void FillBanners(desktop::AdvertView& view) {
  view.banners.clear();
  for (const MediationSandbox::VisibleBanner& b : MediationSandbox::Instance().VisibleBanners()) {
    const int position = static_cast<int>(b.position);
    view.banners.push_back({position <= 2});
  }
}

// The audio advert's logo: on the UI rect it is linked to, while an ad is available or playing.
void FillLogo(desktop::AdvertView& view) {
  view.logo = false;
  const nlohmann::json unit = sandbox::AudioAdsSandbox::Instance().LastUnitState();
  if (!unit.is_object() || !sandbox::AudioAdsSandbox::Instance().IsInitialized()) return;
  if (!unit["available"].get<bool>() && !unit["playing"].get<bool>()) return;
  const nlohmann::json& logo = unit["logo"];
  if (!logo.is_object() || logo.value("mode", "") != "rect" || !logo["rect"].is_string()) return;
  const platform::GameObject* rect = platform::GameObject::Find(logo["rect"].get<std::string>());
  const platform::UIRect* ui = rect ? rect->GetComponent<platform::UIRect>() : nullptr;
  if (!ui || !rect->activeInHierarchy()) return;
  platform::Vec2 centre, half;
  ui->ScreenRect(centre, half);
  view.logo = true;
  view.logoAnchor = centre;
}

// A store page or the debugger opened since the last look becomes the card to show.
bool FillOutside(desktop::AdvertCard& card, bool closeClicked) {
  Opened& opened = Outside();
  const auto& urls = sandbox::AndroidBridgeSandbox::Instance().openedUrls();
  const int debuggers = MediationSandbox::Instance().debuggerShows();
  if (urls.size() < opened.urls || debuggers < opened.debuggers) opened = {};  // a relaunch
  if (urls.size() > opened.urls) {
    opened.urls = urls.size();
    opened.title = "Store page";
    opened.detail = "A phone would open " + urls.back();
  } else if (debuggers > opened.debuggers) {
    opened.debuggers = debuggers;
    opened.title = "Mediation debugger";
    opened.detail = "A phone would open the mediation SDK's debugger screen";
  }
  if (closeClicked) opened.title.clear();
  if (opened.title.empty()) return false;
  card.shown = true;
  card.title = opened.title;
  card.detail = opened.detail;
  card.secondsLeft = 0.0f;
  card.closable = true;
  return true;
}

}  // namespace

void LetPlayerCloseAdverts() {
  if (SessionRecorder* recorder = SessionRecorder::active()) recorder->PlayerClosesAdverts();
  MediationSandbox::Instance().SetPlayerCloses(true);
}

void FillAdvertView(desktop::AdvertView& view, bool closeClicked) {
  MediationSandbox& sdk = MediationSandbox::Instance();
  if (closeClicked && sdk.shownFullscreen()) {
    if (SessionRecorder* recorder = SessionRecorder::active()) recorder->AdvertClosed();
    sdk.CloseFullscreen();
  }
  FillBanners(view);
  FillLogo(view);
  const auto& shown = sdk.shownFullscreen();
  desktop::AdvertCard& card = view.card;
  card.shown = shown.has_value();
  if (!shown) {
    FillOutside(card, closeClicked);
    return;
  }
  const bool rewarded = shown->format == MediationSandbox::Format::Rewarded;
  card.title = rewarded ? "Rewarded" : "Interstitial";
  card.detail = rewarded ? "Watch to the end for your reward" : shown->info.networkName;
  const double elapsed = platform::Time::realtimeSinceStartup() - shown->displayedAt;
  card.secondsLeft = static_cast<float>(std::max(0.0, shown->viewTime - elapsed));
  card.closable = shown->waitingForClose;
}

}  // namespace app
