#pragma once
// Draws the adverts' view into a UI batch, over everything else, and answers whether a point hits
// the card's close button. Sizes follow the UI screen (pixels, origin bottom-left).
#include "platform/desktop/advert_view.h"
#include "platform/desktop/ui_batch.h"

namespace desktop {

/// Appends the card, banners and logo of `view` for a UI screen of `screen` pixels.
void AddAdverts(UiBatch& batch, const AdvertView& view, platform::Vec2 screen);
/// The close button's frame on a UI screen of `screen` pixels.
UiFrame CloseButtonFrame(platform::Vec2 screen);
/// True when `point` lies on the close button of a closable card.
bool HitsCloseButton(const AdvertView& view, platform::Vec2 point, platform::Vec2 screen);

}  // namespace desktop
