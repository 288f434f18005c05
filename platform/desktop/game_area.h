#pragma once
// Where the game's picture sits in the window: above a strip kept at the bottom for the banner,
// as large as the game's shape allows and centred between two side bars. The strip is kept whether
// a banner shows or not, so no banner covers the HUD and the game never moves when one comes.
#include "platform/math.h"

namespace desktop {

/// A rectangle of drawable pixels, origin bottom-left.
struct GameArea {
  int x = 0, y = 0, width = 1, height = 1;
};

/// The UI screen's size in pixels for a window of `width` × `height`.
struct ScreenSize {
  int width = 1, height = 1;
};
/// The UI screen for a window of `width` × `height`: the window's shape, large enough that the
/// `reference` screen the UI is authored on fits inside it whole (a window narrower than the
/// reference makes the screen taller, a wider one makes it wider).
ScreenSize ScreenOfWindow(int width, int height, ScreenSize reference);
/// The height in pixels of the banner strip at the bottom of a window `windowHeight` pixels high.
int BannerStripHeight(int windowHeight);
/// The game's rectangle in a `width` × `height` window for a game of shape `aspect` (width over
/// height).
GameArea GameAreaOf(int width, int height, float aspect);
/// The game point (pixels of a `game` screen, origin bottom-left) of window pixel `p` (origin
/// bottom-left); points beyond the area map beyond the game's edges.
platform::Vec2 GamePoint(const GameArea& area, platform::Vec2 game, platform::Vec2 p);

}  // namespace desktop
