/*
 * Works out stateless window layout in whole pixels: the strip comes off the window's height
 * first, the game's rectangle is fitted into what is left, and that rectangle then maps window
 * pixels to game pixels.
 */
#include "platform/desktop/game_area.h"

#include <algorithm>
#include <cmath>

namespace desktop {

int BannerStripHeight(int windowHeight) {
  // A banner is 150 pixels of the game's authored 1920.
  return static_cast<int>(std::lround(static_cast<double>(windowHeight) * 150.0 / 1920.0));
}

ScreenSize ScreenOfWindow(int width, int height, ScreenSize reference) {
  const double shape = static_cast<double>(std::max(1, width)) / std::max(1, height);
  const double authored = static_cast<double>(reference.width) / reference.height;
  // With a 1080 × 1920 reference, a 1080 × 2160 window has shape 0.5 against 0.5625, so the width
  // stays 1080 and the height becomes 2160.
  if (shape < authored)
    return {reference.width, static_cast<int>(std::lround(reference.width / shape))};
  return {static_cast<int>(std::lround(reference.height * shape)), reference.height};
}

GameArea GameAreaOf(int width, int height, float aspect) {
  GameArea a;
  const int strip = BannerStripHeight(height);
  a.height = std::max(1, height - strip);
  a.width = std::clamp(static_cast<int>(std::lround(a.height * static_cast<double>(aspect))), 1,
                       std::max(1, width));
  // Restores the aspect after the width was clamped: a 500 × 1920 window at aspect 0.5 goes from
  // 885 × 1770 to 500 × 1770 to 500 × 1000.
  a.height = std::min(a.height, std::max(1, static_cast<int>(std::lround(a.width / aspect))));
  a.x = (width - a.width) / 2;
  a.y = strip;
  return a;
}

platform::Vec2 GamePoint(const GameArea& area, platform::Vec2 game, platform::Vec2 p) {
  return platform::Vec2(
      (p.x - static_cast<float>(area.x)) * game.x / static_cast<float>(area.width),
      (p.y - static_cast<float>(area.y)) * game.y / static_cast<float>(area.height));
}

}  // namespace desktop
