#include "platform/desktop/advert_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The banner's headline and the line under it stay one line each, one above the other, on every
// window shape the game runs in.
TEST(AdvertCards, TheBannersTwoLinesNeverWrapOntoEachOther) {
  desktop::UiAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.Build(kFont, error)) << error;
  desktop::SpriteLooks looks;
  desktop::AdvertView view;
  view.banners.push_back(desktop::AdvertBanner{});
  // The strip's pieces before the words: two bands, two discs and the "$" glyph, six vertices each.
  constexpr std::size_t kBefore = 5 * 6;
  // A quad per character, spaces included (the font's space has an empty quad).
  constexpr std::size_t kTitle = 13 * 6;     // "Sandbox Games"
  constexpr std::size_t kSubtitle = 29 * 6;  // "Test advert of the ad sandbox"
  for (const platform::Vec2 window : {platform::Vec2(360.0f, 780.0f), platform::Vec2(540.0f, 960.0f),
                                      platform::Vec2(1280.0f, 720.0f)}) {
    desktop::UiBatch batch(atlas, looks);
    desktop::AddAdverts(batch, view, window, platform::Vec2(0.0f));
    const auto& v = batch.vertices();
    ASSERT_GE(v.size(), kBefore + kTitle + kSubtitle);
    // On one line each glyph's quad starts right of the one before; a wrap starts again left.
    const auto oneLine = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from + 6; i < to; i += 6)
        if (v[i].x <= v[i - 6].x) return false;
      return true;
    };
    EXPECT_TRUE(oneLine(kBefore, kBefore + kTitle)) << window.x << " x " << window.y;
    EXPECT_TRUE(oneLine(kBefore + kTitle, kBefore + kTitle + kSubtitle))
        << window.x << " x " << window.y;
    for (std::size_t i = kBefore; i < kBefore + kTitle + kSubtitle; ++i) {
      EXPECT_GE(v[i].x, 0.0f);
      EXPECT_LE(v[i].x, window.x);
    }
  }
}

}  // namespace
