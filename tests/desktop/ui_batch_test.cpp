/*
 * Builds small scenes of UI elements, turns them into vertices with a batch, and checks the
 * positions, colours and counts that come out, so no window or graphics device is used. The
 * fixture boots the engine on a 1080 by 1920 screen and holds the glyph atlas and the sprite looks
 * that its batches are made from. A typical test creates elements, calls AddLiveUi and measures
 * the vertices, then changes the scene, clears the batch and draws again. The remaining tests read
 * JSON for looks and icons, both malformed and shipped, and sample baked shapes directly.
 */
#include "platform/desktop/ui_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/engine_backend.h"
#include "platform/config_error.h"
#include "platform/desktop/tap_marks.h"
#include "platform/desktop/ui_icons.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using platform::GameObject;
using platform::Vec2;

// The atlas is baked from this font file, so it has to be installed where the tests run; otherwise
// Build reports an error and SetUp fails before the test body starts.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The bounds start inverted, so the first vertex replaces all four. An empty range leaves minX
// above maxX and alpha at -1, which no real vertex can give.
struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int alpha = -1;
};

// Measures the vertices in [from, to). The default end is the largest size_t, which the loop
// clamps to the vector's size, so leaving it out means "to the end".
Extent ExtentOf(const std::vector<desktop::UiVertex>& v, std::size_t from = 0,
                std::size_t to = std::string::npos) {
  Extent e;
  for (std::size_t i = from; i < std::min(to, v.size()); ++i) {
    e.minX = std::min(e.minX, v[i].x);
    e.maxX = std::max(e.maxX, v[i].x);
    e.minY = std::min(e.minY, v[i].y);
    e.maxY = std::max(e.maxY, v[i].y);
    // Only the last vertex's alpha is kept, so it speaks for the whole range only where the range
    // has a single alpha.
    e.alpha = v[i].a;
  }
  return e;
}

class UiBatchTest : public testing_support::BootedEngine {
 protected:
  void SetUp() override {
    BootedEngine::SetUp();
    // Every expected coordinate in the fixture's tests follows from this size: the screen's centre
    // is (540, 960).
    platform::EngineBackend::SetScreenSize(1080, 1920);
    std::string error;
    ASSERT_TRUE(atlas_.Build(kFont, error)) << error;
    // The default look draws a plain image as one quad of six vertices; only the sprite "panel"
    // gets rounded corners, which take nine quads.
    looks_.Read(nlohmann::json::parse(
        R"({"default": "flat", "cornerRadius": 20, "looks": {"panel": "rounded"}})"));
  }

  // The anchors stay at their defaults, so with no parent the position is an offset from the
  // screen's centre, with y pointing up. A null parent makes a root element.
  GameObject& Element(const char* name, Vec2 position, Vec2 size, platform::Transform* parent) {
    GameObject& o = GameObject::Create(name, parent);
    auto& rect = o.AddComponent<platform::UIRect>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
  }

  desktop::UiAtlas atlas_;
  desktop::SpriteLooks looks_;
};

TEST_F(UiBatchTest, TextIsCentredInItsRectangleAndWrapsAtItsWidth) {
  GameObject& label = Element("Money", Vec2(0.0f, 300.0f), Vec2(600.0f, 100.0f), nullptr);
  auto& text = label.AddComponent<platform::Text>();
  text.text = "$1.50K";
  text.fontSize = 80.0f;
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 6u * 6u);  // six glyphs, six vertices each
  Extent e = ExtentOf(batch.vertices());
  // The tolerance leaves room for glyph shapes that do not fill their advance evenly on both
  // sides.
  EXPECT_NEAR((e.minX + e.maxX) * 0.5f, 540.0f, 6.0f);
  EXPECT_GT(e.maxX - e.minX, 150.0f);
  EXPECT_LT(e.maxX - e.minX, 600.0f);
  // 960 for the screen's centre plus the element's offset of 300.
  EXPECT_NEAR((e.minY + e.maxY) * 0.5f, 1260.0f, 25.0f);
  // Kept as the measure of a single line, to compare with the wrapped text below.
  const float oneLine = e.maxY - e.minY;

  text.text = "Collected money of the whole day";
  // AddLiveUi appends to what the batch already holds, so without this the old glyphs would be
  // measured together with the new ones.
  batch.Clear();
  batch.AddLiveUi();
  e = ExtentOf(batch.vertices());
  // The rectangle is 600 wide around 540, so each line has to stay within 240 to 840, give or take
  // a pixel.
  EXPECT_GE(e.minX, 540.0f - 300.0f - 1.0f);
  EXPECT_LE(e.maxX, 540.0f + 300.0f + 1.0f);
  EXPECT_GT(e.maxY - e.minY, 2.0f * oneLine);
}

TEST_F(UiBatchTest, HiddenElementsDrawNothingAndGroupsFadeTheirChildren) {
  GameObject& top = Element("Top", Vec2(0.0f), Vec2(1080.0f, 300.0f), nullptr);
  auto& group = top.AddComponent<platform::CanvasGroup>();
  group.alpha = 0.5f;
  // Only the bar has an image. Its parent carries just the group, so the six vertices expected
  // below are all the bar's.
  GameObject& bar = Element("Bar", Vec2(0.0f), Vec2(200.0f, 100.0f), &top.transform());
  bar.AddComponent<platform::Image>().color = platform::Color{1, 0, 0, 1};
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 6u);
  // The group's 0.5 times the image's 1 gives 127.5 of 255, rounded up to 128.
  EXPECT_EQ(ExtentOf(batch.vertices()).alpha, 128);

  // At zero alpha the children are left out altogether, not added as transparent quads.
  group.alpha = 0.0f;
  batch.Clear();
  batch.AddLiveUi();
  EXPECT_TRUE(batch.vertices().empty());

  // The group is opaque again, so only the inactive flag can account for the empty batch.
  group.alpha = 1.0f;
  bar.SetActive(false);
  batch.Clear();
  batch.AddLiveUi();
  EXPECT_TRUE(batch.vertices().empty());
}

TEST_F(UiBatchTest, ImagesFillFromTheLeftAndPanelsAreNineQuads) {
  GameObject& gauge = Element("Gauge", Vec2(0.0f), Vec2(400.0f, 50.0f), nullptr);
  auto& image = gauge.AddComponent<platform::Image>();
  image.fillAmount = 0.25f;
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  Extent e = ExtentOf(batch.vertices());
  // The full image runs from 540 - 200 = 340 to 740. A quarter of its 400 pixels is 100, so the
  // filled part ends at 440 and the left edge stays put.
  EXPECT_FLOAT_EQ(e.minX, 340.0f);
  EXPECT_FLOAT_EQ(e.maxX, 440.0f);

  image.fillAmount = 1.0f;
  image.sprite = "panel";
  batch.Clear();
  batch.AddLiveUi();
  // Three columns by three rows, so that the corners keep their size while the middle stretches.
  // The outer edges still match the rectangle.
  EXPECT_EQ(batch.vertices().size(), 9u * 6u);
  e = ExtentOf(batch.vertices());
  EXPECT_FLOAT_EQ(e.minX, 340.0f);
  EXPECT_FLOAT_EQ(e.maxX, 740.0f);
}

TEST_F(UiBatchTest, ChildrenAreDrawnOverTheirParent) {
  GameObject& panel = Element("Panel", Vec2(0.0f), Vec2(500.0f, 500.0f), nullptr);
  panel.AddComponent<platform::Image>();
  GameObject& button =
      Element("Button", Vec2(100.0f, 0.0f), Vec2(100.0f, 100.0f), &panel.transform());
  button.AddComponent<platform::Image>();
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 12u);
  // Vertices are drawn in the order they were added, so the parent's six have to come first. The
  // panel starts at 540 - 250 = 290, the button at 540 + 100 - 50 = 590.
  EXPECT_FLOAT_EQ(ExtentOf(batch.vertices(), 0, 6).minX, 290.0f);
  EXPECT_FLOAT_EQ(ExtentOf(batch.vertices(), 6, 12).minX, 590.0f);
}

TEST(SpriteLooks, AnUnknownLookIsAConfigurationError) {
  desktop::SpriteLooks looks;
  // Each of these breaks one rule: an unknown look name, a word where a number belongs, a colour
  // without its alpha, and a ring hole outside its range.
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"looks": {"lock": "star"}})")),
               platform::ConfigError);
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"cornerRadius": "big"})")),
               platform::ConfigError);
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"dial": {"day": [1, 0, 0]}})")),
               platform::ConfigError);
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"ring": {"hole": 2}})")),
               platform::ConfigError);
  // The same object that refused four tables must still take a valid one.
  looks.Read(nlohmann::json::parse(R"({"default": "disc", "looks": {"bar": "flat", "d": "dial"},
                                       "dial": {"day": [1, 0, 0, 1]}, "ring": {"hole": 0.5}})"));
  EXPECT_EQ(looks.LookOf("bar"), desktop::SpriteLook::Flat);
  EXPECT_EQ(looks.LookOf("d"), desktop::SpriteLook::Dial);
  EXPECT_EQ(looks.LookOf(""), desktop::SpriteLook::Disc);
  EXPECT_EQ(looks.dialDay().g, 0.0f);
  EXPECT_EQ(looks.ringHole(), 0.5f);
}

}  // namespace

TEST(UiIcons, ShapesAddAndCutCoverageAndMalformedShapesAreNamed) {
  desktop::IconSet icons;
  icons.Read(nlohmann::json::parse(R"({"icons": {
      "ring": [{"circle": [0.5, 0.5, 0.4]}, {"circle": [0.5, 0.5, 0.2], "cut": true}],
      "tri": [{"poly": [[0.1, 0.1], [0.9, 0.1], [0.5, 0.9]]}]}})"));
  // The index is what Bake takes to choose a shape, and -1 stands for a name that is not in the
  // set.
  ASSERT_EQ(icons.IndexOf("tri"), 1);
  EXPECT_EQ(icons.IndexOf("none"), -1);
  constexpr int kSize = 32;
  std::vector<std::uint8_t> px(kSize * kSize);
  // Rows run from the top: (x, y) in the unit square is pixel (x * 32, (1 - y) * 32).
  const auto at = [&](float x, float y) {
    // The row is cut to a whole number before it is multiplied by the width: (0.8, 0.5) is row 16,
    // column 25, index 537. Samples need y above 0 and x below 1, or the index leaves its row or
    // the buffer.
    return px[static_cast<std::size_t>((1.0f - y) * kSize) * kSize +
              static_cast<std::size_t>(x * kSize)];
  };
  icons.Bake(0, px.data(), kSize, kSize);
  EXPECT_EQ(at(0.5f, 0.5f), 0);    // cut away
  // The point lies 0.3 from the centre, between the cut radius 0.2 and the outer radius 0.4.
  EXPECT_EQ(at(0.8f, 0.5f), 255);  // on the ring
  EXPECT_EQ(at(0.02f, 0.02f), 0);  // outside
  icons.Bake(1, px.data(), kSize, kSize);
  EXPECT_EQ(at(0.5f, 0.3f), 255);
  // At height 0.8 the triangle spans only 0.45 to 0.55.
  EXPECT_EQ(at(0.15f, 0.8f), 0);  // beside the apex

  // In turn: a circle without its radius, an unknown shape, a polygon of two points, an icon with
  // no shapes, and a table without "icons".
  for (const char* bad :
       {R"({"icons": {"x": [{"circle": [1, 2]}]}})", R"({"icons": {"x": [{"star": [1]}]}})",
        R"({"icons": {"x": [{"poly": [[0, 0], [1, 1]]}]}})", R"({"icons": {"x": []}})",
        R"({"shapes": {}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(icons.Read(nlohmann::json::parse(bad)), platform::ConfigError);
  }
  desktop::SpriteLooks looks;
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"looks": {"s": {"icon": "ring"}}})")),
               platform::ConfigError);  // no icons given
  EXPECT_THROW(
      looks.Read(nlohmann::json::parse(R"({"looks": {"s": {"plate": "disc", "size": 1}}})"),
                 &icons),
      platform::ConfigError);
}

TEST_F(UiBatchTest, AGaugeLightsFromTheBottomAndAnIconSitsWhereItsLookPutsIt) {
  desktop::IconSet icons;
  icons.Read(nlohmann::json::parse(R"({"icons": {"dot": [{"circle": [0.5, 0.5, 0.5]}]}})"));
  std::string error;
  // The atlas from SetUp was built without icons, so it is built again with the set. The looks are
  // then read with the same set, which they need to resolve the name "dot".
  ASSERT_TRUE(atlas_.Build(kFont, error, &icons)) << error;
  looks_.Read(nlohmann::json::parse(R"({"cornerRadius": 20, "looks": {"g": "gauge",
      "i": {"plate": "none", "icon": "dot", "iconSize": 0.5, "iconAt": [0.5, 0.0]}}})"),
              &icons);
  GameObject& gauge = Element("Gauge", Vec2(0.0f), Vec2(400.0f, 200.0f), nullptr);
  auto& image = gauge.AddComponent<platform::Image>();
  image.sprite = "g";
  image.fillAmount = 0.25f;
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 2u * 9u * 6u);  // the dim panel, then the lit one
  // The dim panel covers the whole rectangle whatever the fill, up to 960 + 100 = 1060.
  EXPECT_FLOAT_EQ(ExtentOf(batch.vertices(), 0, 54).maxY, 1060.0f);
  const Extent lit = ExtentOf(batch.vertices(), 54);
  // The lit copy starts at the bottom, 960 - 100 = 860, and rises by a quarter of the 200 pixel
  // height, to 910.
  EXPECT_FLOAT_EQ(lit.minY, 860.0f);
  EXPECT_FLOAT_EQ(lit.maxY, 910.0f);

  image.sprite = "i";
  batch.Clear();
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 6u);  // no plate, one icon quad
  const Extent icon = ExtentOf(batch.vertices());
  // The fill amount is still 0.25 here, yet the icon keeps its full width of 100.
  EXPECT_FLOAT_EQ(icon.minX, 590.0f);  // half a half-width right of the centre, 50 each way
  EXPECT_FLOAT_EQ(icon.maxX, 690.0f);
  EXPECT_FLOAT_EQ(icon.minY, 910.0f);
}

TEST_F(UiBatchTest, ATapMarkShowsFromItsFrameUntilItsLifeEnds) {
  const desktop::TapMarkLook look;
  desktop::TapMarks marks;
  desktop::UiBatch batch(atlas_, looks_);
  const float now = platform::Time::time();
  // The start is set back past the look's life by one percent, so rounding cannot leave the mark
  // just alive.
  marks.Start(Vec2(100.0f, 200.0f), now - look.life * 1.01f);  // already over
  marks.Add(batch, look);
  EXPECT_TRUE(batch.vertices().empty());
  // No Clear is needed, since the finished mark added nothing to the batch.
  marks.Start(Vec2(100.0f, 200.0f), now);
  marks.Add(batch, look);
  ASSERT_FALSE(batch.vertices().empty());
  const Extent e = ExtentOf(batch.vertices());
  EXPECT_NEAR((e.minX + e.maxX) * 0.5f, 100.0f, 0.01f);
  // At age zero the mark may reach no further than its starting radius plus the width of its
  // stroke.
  EXPECT_LE(e.maxX - 100.0f, look.from + look.width);
}

TEST(ShippedIcons, EveryIconAndLookReadsAndFitsTheAtlas) {
  std::ifstream iconsFile(std::string(CATBOX_ASSETS_DIR) + "/desktop/icons.json");
  std::ifstream looksFile(std::string(CATBOX_ASSETS_DIR) + "/desktop/sprite_looks.json");
  desktop::IconSet icons;
  // The icons are read first because the looks refer to them by name. A file that could not be
  // opened fails here too, as parsing an empty stream throws.
  icons.Read(nlohmann::json::parse(iconsFile));
  EXPECT_LE(icons.icons().size(), static_cast<std::size_t>(desktop::UiAtlas::kMaxIcons));
  desktop::SpriteLooks looks;
  looks.Read(nlohmann::json::parse(looksFile), &icons);
  // An index of zero or more shows that the sprite's icon name was found in the set.
  EXPECT_GE(looks.StyleOf("icon_sound_on").icon, 0);
  EXPECT_GE(looks.StyleOf("switch_vibrate").icon, 0);
}

namespace {

// A text with an outline is drawn as one quad per glyph: grown by the outline's reach over the
// atlas's grown coverage, and carrying the outline's colour beside its own.
TEST_F(UiBatchTest, AnOutlinedTextIsOneQuadPerGlyphGrownByItsReach) {
  constexpr float kWidth = 0.06f;
  desktop::UiAtlas outlined;
  std::string error;
  ASSERT_TRUE(outlined.Build(kFont, error, nullptr, kWidth)) << error;
  // The reach is a share of the atlas's side, so both sides of this comparison are in atlas
  // pixels.
  EXPECT_NEAR(outlined.outlineReach() * desktop::UiAtlas::kSize,
              kWidth * desktop::UiAtlas::kBakedPixels * desktop::UiAtlas::kOversample, 1e-3f);
  // Over the glyphs' rows the grown coverage holds the coverage and reaches past it.
  float lowest = 0.0f;
  // The largest bottom edge among the printable ASCII glyphs marks the last rows to compare; what
  // lies below them in the atlas is left out.
  for (std::uint32_t c = 32; c < 127; ++c) lowest = std::max(lowest, outlined.Glyph(c).v1);
  const auto rows = static_cast<std::size_t>(lowest * desktop::UiAtlas::kSize);
  std::size_t grown = 0, lost = 0;
  for (std::size_t i = 0; i < rows * desktop::UiAtlas::kSize; ++i) {
    // Each comparison adds 0 or 1. "lost" counts pixels where the outline is weaker than the glyph
    // it should contain, "grown" those that only the outline covers.
    lost += outlined.outline()[i] < outlined.pixels()[i];
    grown += outlined.outline()[i] > 0 && outlined.pixels()[i] == 0;
  }
  EXPECT_EQ(lost, 0u);
  EXPECT_GT(grown, 1000u);

  desktop::SpriteLooks looks;
  looks.Read(nlohmann::json::parse(
      R"({"textOutline": {"width": 0.06, "dark": [0, 0, 0.2, 1], "light": [1, 1, 1, 1]}})"));
  desktop::UiFrame frame;
  frame.centre = Vec2(540.0f, 960.0f);
  frame.half = Vec2(500.0f, 100.0f);
  // Both batches share one atlas and differ only in their looks, so any difference in the vertices
  // comes from the textOutline entry.
  desktop::UiBatch plain(outlined, looks_), ringed(outlined, looks);
  const platform::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
  struct Case {
    platform::Color text;
    int outlineBlue;
  };
  // Light text takes the dark outline, whose blue is 0.2 * 255 = 51; dark text takes the light
  // one, with blue 255.
  for (const Case& c : {Case{white, 51}, Case{black, 255}}) {
    plain.Clear();
    ringed.Clear();
    plain.Label("+12", frame, 100.0f, c.text);
    ringed.Label("+12", frame, 100.0f, c.text);
    ASSERT_EQ(ringed.vertices().size(), 3u * 6u);
    ASSERT_EQ(plain.vertices().size(), ringed.vertices().size());
    const Extent a = ExtentOf(plain.vertices()), b = ExtentOf(ringed.vertices());
    // The outline is a share of the font size: 0.06 * 100 = 6 pixels further out on each side.
    EXPECT_NEAR(a.minX - b.minX, kWidth * 100.0f, 0.01f);
    EXPECT_NEAR(b.maxY - a.maxY, kWidth * 100.0f, 0.01f);
    EXPECT_EQ(plain.vertices()[0].outlineA, 0);
    EXPECT_EQ(ringed.vertices()[0].outlineA, 255);
    EXPECT_EQ(ringed.vertices()[0].outlineB, c.outlineBlue);
  }
}

}  // namespace

namespace {

// A glow along the edges is opaque at the border and clear from its width inwards, so the middle
// of the screen keeps its own colours.
TEST_F(UiBatchTest, AnEdgesLookFadesFromTheBorderAndLeavesTheMiddleClear) {
  looks_.Read(nlohmann::json::parse(R"({"edges": {"width": 0.1}, "looks": {"glow": "edges"}})"));
  GameObject& glow = Element("Glow", Vec2(0.0f), Vec2(1080.0f, 1920.0f), nullptr);
  auto& image = glow.AddComponent<platform::Image>();
  image.sprite = "glow";
  image.color = platform::Color{1.0f, 0.5f, 0.2f, 0.6f};
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 4u * 6u);
  // The width is a share of the screen's shorter side, so the glow is 108 pixels deep along all
  // four borders.
  const float inset = 0.1f * 1080.0f;
  for (const desktop::UiVertex& v : batch.vertices()) {
    // The distance to the nearest border. Every vertex lies either on the border or exactly at the
    // inset, so the fade between them comes from interpolation.
    const float fromBorder = std::min({v.x, 1080.0f - v.x, v.y, 1920.0f - v.y});
    if (v.a > 0) {
      // The image's own alpha, 0.6 * 255 = 153, is the strongest the glow gets.
      EXPECT_EQ(v.a, 153);
      EXPECT_NEAR(fromBorder, 0.0f, 0.01f);
    } else {
      EXPECT_NEAR(fromBorder, inset, 0.01f);
    }
  }
}

}  // namespace
