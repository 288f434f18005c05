#pragma once
// Draws the adverts' view into a UI batch, over everything else, and answers whether a point hits
// the card's close button. Sizes follow the window (pixels, origin bottom-left): banners fill the
// strip kept for them at the bottom (or lie over the top of the game), cards cover the window.
#include "platform/desktop/advert_view.h"
#include "platform/desktop/ui_batch.h"

namespace desktop {

/// Appends the card, banners and logo of `view` for a window of `screen` pixels; the logo sits at
/// window pixel `logoAt`.
void AddAdverts(UiBatch& batch, const AdvertView& view, platform::Vec2 screen,
                platform::Vec2 logoAt);
/// The close button's frame in a window of `screen` pixels.
UiFrame CloseButtonFrame(platform::Vec2 screen);
/// True when `point` lies on the close button of a closable card.
bool HitsCloseButton(const AdvertView& view, platform::Vec2 point, platform::Vec2 screen);

}  // namespace desktop
