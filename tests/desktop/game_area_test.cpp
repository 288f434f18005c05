#include "platform/desktop/game_area.h"

#include <gtest/gtest.h>

namespace {

using desktop::GameArea;
using platform::Vec2;

// The game keeps its shape above the banner strip, centred, whatever the window's shape; the
// strip is 150 of 1920 pixels of the window's height.
TEST(GameArea, SitsAboveTheBannerStripInTheGamesShape) {
  const struct {
    int width, height;
    float aspect;
    GameArea want;
  } cases[] = {
      {540, 960, 1080.0f / 1920.0f, {21, 75, 498, 885}},
      {1080, 1920, 1080.0f / 1920.0f, {42, 150, 996, 1770}},
      {1000, 960, 1080.0f / 1920.0f, {251, 75, 498, 885}},  // a wide window: wide side bars
      {540, 960, 1.0f, {0, 75, 540, 540}},                  // a square game in a tall window
  };
  for (const auto& c : cases) {
    const GameArea a = desktop::GameAreaOf(c.width, c.height, c.aspect);
    EXPECT_EQ(a.x, c.want.x) << c.width << "x" << c.height;
    EXPECT_EQ(a.y, c.want.y) << c.width << "x" << c.height;
    EXPECT_EQ(a.width, c.want.width) << c.width << "x" << c.height;
    EXPECT_EQ(a.height, c.want.height) << c.width << "x" << c.height;
    EXPECT_EQ(desktop::BannerStripHeight(c.height), c.want.y);
  }
}

// The screen takes the window's shape and always holds the authored 1080 x 1920 whole.
TEST(GameArea, TheScreenOfAWindowHoldsTheAuthoredOne) {
  const struct {
    int width, height;
    desktop::ScreenSize want;
  } cases[] = {
      {540, 960, {1080, 1920}},   // the authored shape
      {360, 780, {1080, 2340}},   // a tall phone: taller
      {768, 1024, {1440, 1920}},  // a tablet: wider
      {1280, 720, {3413, 1920}},  // landscape: much wider
  };
  for (const auto& c : cases) {
    const desktop::ScreenSize s = desktop::ScreenOfWindow(c.width, c.height, {1080, 1920});
    EXPECT_EQ(s.width, c.want.width) << c.width << "x" << c.height;
    EXPECT_EQ(s.height, c.want.height) << c.width << "x" << c.height;
  }
}

// A window pixel maps onto the game's screen through the area: its corners are the game's.
TEST(GameArea, MapsWindowPixelsOntoTheGamesScreen) {
  const GameArea a = desktop::GameAreaOf(540, 960, 1080.0f / 1920.0f);
  const Vec2 game(1080.0f, 1920.0f);
  const Vec2 origin = desktop::GamePoint(a, game, Vec2(21.0f, 75.0f));
  const Vec2 corner = desktop::GamePoint(a, game, Vec2(21.0f + 498.0f, 75.0f + 885.0f));
  EXPECT_NEAR(origin.x, 0.0f, 1e-3f);
  EXPECT_NEAR(origin.y, 0.0f, 1e-3f);
  EXPECT_NEAR(corner.x, 1080.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 1920.0f, 1e-3f);
  EXPECT_LT(desktop::GamePoint(a, game, Vec2(270.0f, 30.0f)).y, 0.0f);  // on the banner strip
}

}  // namespace
