/*
 * Turns an AdvertView into panels, discs and labels queued in a UiBatch, and tests clicks against
 * the same close button frame that it draws. Shapes are appended back to front: banners, logo,
 * then the card's backdrop with its contents on top. Most lengths are written for a window 1920
 * pixels tall and multiplied by s, while strips and panels take their width from the window.
 */
#include "platform/desktop/advert_cards.h"

#include <cmath>
#include <cstdio>

#include "platform/desktop/game_area.h"

namespace desktop {

using platform::Color;
using platform::Vec2;

namespace {

UiFrame Box(Vec2 centre, Vec2 half) {
  UiFrame f;
  f.centre = centre;
  f.half = half;
  return f;
}

}  // namespace

// Sits in the top right corner, as y grows upwards: a 540 by 960 window gives s = 0.5, centre
// (485, 905) and half size 35.
UiFrame CloseButtonFrame(Vec2 screen) {
  const float s = screen.y / 1920.0f;
  return Box(Vec2(screen.x - 110.0f * s, screen.y - 110.0f * s), Vec2(70.0f * s));
}

// Tests the square around the drawn disc, edges included, so its corners count as hits too.
bool HitsCloseButton(const AdvertView& view, Vec2 point, Vec2 screen) {
  if (!view.card.shown || !view.card.closable) return false;
  const UiFrame f = CloseButtonFrame(screen);
  const Vec2 d = glm::abs(point - f.centre);
  return d.x <= f.half.x && d.y <= f.half.y;
}

void AddAdverts(UiBatch& batch, const AdvertView& view, Vec2 screen, Vec2 logoAt) {
  const float s = screen.y / 1920.0f;
  for (const AdvertBanner& b : view.banners) {
    // Banners on the same edge get the same strip and are not stacked.
    const auto h = static_cast<float>(BannerStripHeight(static_cast<int>(screen.y)));
    const UiFrame strip = Box(Vec2(screen.x * 0.5f, b.top ? screen.y - h * 0.5f : h * 0.5f),
                              Vec2(screen.x * 0.5f, h * 0.5f));
    batch.Rect(strip, Color{0.12f, 0.13f, 0.2f, 1.0f});
    batch.Label(b.label, strip, 52.0f * s, Color{1.0f, 0.85f, 0.3f, 1.0f});
  }
  if (view.logo) {
    const UiFrame logo = Box(logoAt, Vec2(80.0f * s));
    batch.Disc(logo, Color{0.95f, 0.3f, 0.45f, 1.0f});
    batch.Label("AD", logo, 56.0f * s, Color{1.0f, 1.0f, 1.0f, 1.0f});
  }
  const AdvertCard& card = view.card;
  if (!card.shown) return;
  batch.Rect(Box(screen * 0.5f, screen * 0.5f), Color{0.05f, 0.06f, 0.12f, 0.94f});
  const UiFrame panel = Box(screen * 0.5f, Vec2(screen.x * 0.42f, 520.0f * s));
  batch.Panel(panel, 48.0f * s, Color{0.98f, 0.96f, 0.9f, 1.0f});
  batch.Label("ADVERT", Box(panel.centre + Vec2(0.0f, 400.0f * s), Vec2(panel.half.x, 50.0f * s)),
              48.0f * s, Color{0.55f, 0.5f, 0.45f, 1.0f});
  batch.Label(card.title, Box(panel.centre + Vec2(0.0f, 220.0f * s), Vec2(panel.half.x, 90.0f * s)),
              96.0f * s, Color{0.15f, 0.15f, 0.25f, 1.0f});
  batch.Label(card.detail,
              Box(panel.centre + Vec2(0.0f, 40.0f * s), Vec2(panel.half.x * 0.9f, 90.0f * s)),
              52.0f * s, Color{0.3f, 0.3f, 0.4f, 1.0f});
  // Rounding up keeps the last second visible: 4.2 seconds left reads 5, and 0.2 reads 1.
  char countdown[32];
  if (card.closable)
    std::snprintf(countdown, sizeof countdown, "Close when ready");
  else
    std::snprintf(countdown, sizeof countdown, "%d", static_cast<int>(std::ceil(card.secondsLeft)));
  // Equal halves of 110 keep the countdown round; the closable form widens to 300 to fit its
  // sentence.
  const UiFrame dial = Box(panel.centre + Vec2(0.0f, -260.0f * s),
                           Vec2(card.closable ? 300.0f * s : 110.0f * s, 110.0f * s));
  if (card.closable)
    batch.Panel(dial, 55.0f * s, Color{0.3f, 0.7f, 0.4f, 1.0f});
  else
    batch.Disc(dial, Color{0.95f, 0.55f, 0.2f, 1.0f});
  batch.Label(countdown, dial, card.closable ? 52.0f * s : 88.0f * s,
              Color{1.0f, 1.0f, 1.0f, 1.0f});
  // Drawn grey before the card is closable, when HitsCloseButton still refuses it.
  const UiFrame close = CloseButtonFrame(screen);
  batch.Disc(close,
             card.closable ? Color{0.9f, 0.25f, 0.25f, 1.0f} : Color{0.4f, 0.4f, 0.45f, 0.8f});
  batch.Label("X", close, 72.0f * s, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace desktop
