#pragma once
// Draws the adverts' view into a UI batch, over everything else, and answers whether a point hits
// the card's close button. Sizes follow the window (pixels, origin bottom-left): banners fill the
// strip kept for them at the bottom (or lie over the top of the game), cards cover the window.
// Their colours are authored in assets/desktop/adverts.json.
#include <nlohmann/json.hpp>

#include "platform/desktop/advert_view.h"
#include "platform/desktop/ui_batch.h"

namespace desktop {

/// The colours the adverts are drawn in (and the bars beside the game, the banner strip's).
struct AdvertLook {
  platform::Color bars{0.0f, 0.0f, 0.0f, 1.0f};
  struct {
    platform::Color strip, band, coin, coinFace, coinMark, headline, line, badge, badgeText;
  } banner{};
  struct {
    platform::Color disc, text;
  } logo{};
  struct {
    platform::Color cover, panel, label, title, coin, coinFace, coinMark, detail, wait, close,
        closeMark, ring, seconds;
  } card{};
  /// Reads every colour from its table; a ConfigError naming the member that is missing or not
  /// [r, g, b, a].
  void Read(const nlohmann::json& table);
};

/// Appends the card, banners and logo of `view` for a window of `screen` pixels in the colours of
/// `look`; the logo sits at window pixel `logoAt`.
void AddAdverts(UiBatch& batch, const AdvertView& view, platform::Vec2 screen,
                platform::Vec2 logoAt, const AdvertLook& look);
/// The close button's frame in a window of `screen` pixels.
UiFrame CloseButtonFrame(platform::Vec2 screen);
/// True when `point` lies on the close button of a closable card.
bool HitsCloseButton(const AdvertView& view, platform::Vec2 point, platform::Vec2 screen);

}  // namespace desktop
