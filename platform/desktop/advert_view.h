#pragma once
// What the adverts put on the screen, as the desktop front end draws it: a full-screen card for
// an interstitial or rewarded advert (title, countdown, close button once it may be closed), a
// banner strip at the top or bottom, and an audio advert's logo at its anchor.
#include <string>
#include <vector>

#include "platform/math.h"

namespace desktop {

/// A full-screen advert being shown.
struct AdvertCard {
  bool shown = false;
  std::string title;         ///< "Interstitial" or "Rewarded"
  std::string detail;        ///< a second line (the network, the reward)
  float secondsLeft = 0.0f;  ///< countdown until it may be closed
  bool closable = false;     ///< the close button is live
};

/// A banner strip; it shows the sandbox's own creative.
struct AdvertBanner {
  bool top = false;  ///< at the top of the screen, else at the bottom
};

/// Everything the adverts show this frame.
struct AdvertView {
  AdvertCard card;
  std::vector<AdvertBanner> banners;
  bool logo = false;                ///< an audio advert's logo is showing
  platform::Vec2 logoAnchor{0.0f};  ///< its centre in UI screen pixels
};

}  // namespace desktop
