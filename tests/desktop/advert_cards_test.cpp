#include "platform/desktop/advert_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/config_error.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

nlohmann::json AdvertTable() {
  std::ifstream in(std::string(CATBOX_ASSETS_DIR) + "/desktop/adverts.json");
  return nlohmann::json::parse(in);
}

// The adverts' colours come from their table, and a table missing one or holding a malformed one
// is refused with the member's name.
TEST(AdvertCards, TheColoursComeFromTheirTable) {
  desktop::AdvertLook look;
  nlohmann::json table = AdvertTable();
  table["card"]["close"] = {0.25, 0.5, 0.75, 1.0};
  look.Read(table);
  EXPECT_FLOAT_EQ(look.card.close.g, 0.5f);
  struct Bad {
    const char* pointer;
    nlohmann::json value;
    const char* named;
  };
  for (const Bad& bad :
       {Bad{"/banner/strip", {1, 1, 1}, "banner.strip"},
        Bad{"/logo", "pink", "\"logo\" must be an object"}, Bad{"/bars", {1, "x", 1, 1}, "bars"}}) {
    nlohmann::json broken = AdvertTable();
    broken[nlohmann::json::json_pointer(bad.pointer)] = bad.value;
    try {
      look.Read(broken);
      ADD_FAILURE() << bad.pointer << " was taken";
    } catch (const platform::ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.named), std::string::npos) << e.what();
    }
  }
  nlohmann::json missing = AdvertTable();
  missing["card"].erase("ring");
  EXPECT_THROW(look.Read(missing), platform::ConfigError);
}

// The banner's headline and the line under it stay one line each, one above the other, on every
// window shape the game runs in.
TEST(AdvertCards, TheBannersTwoLinesNeverWrapOntoEachOther) {
  desktop::UiAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.Build(kFont, error)) << error;
  desktop::SpriteLooks looks;
  desktop::AdvertLook look;
  look.Read(AdvertTable());
  desktop::AdvertView view;
  view.banners.push_back(desktop::AdvertBanner{});
  // The strip's pieces before the words: two bands, two discs and the "$" glyph, six vertices each.
  constexpr std::size_t kBefore = 5 * 6;
  // A quad per character, spaces included (the font's space has an empty quad).
  constexpr std::size_t kTitle = 13 * 6;     // "Sandbox Games"
  constexpr std::size_t kSubtitle = 29 * 6;  // "Test advert of the ad sandbox"
  for (const platform::Vec2 window :
       {platform::Vec2(360.0f, 780.0f), platform::Vec2(540.0f, 960.0f),
        platform::Vec2(1280.0f, 720.0f)}) {
    desktop::UiBatch batch(atlas, looks);
    desktop::AddAdverts(batch, view, window, platform::Vec2(0.0f), look);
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
