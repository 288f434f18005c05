/*
 * Lays out small UI trees in a booted engine, lets the batch turn the live elements into vertices,
 * and checks the extent, number, order and alpha of those vertices. Every quad takes six vertices,
 * so counts tell how many glyphs or image pieces were drawn. Tests that change an element clear
 * the batch and add the live UI again before measuring. The last test needs no engine and checks
 * which sprite look settings are accepted.
 */
#include "platform/desktop/ui_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/backend/engine_backend.h"
#include "platform/config_error.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using platform::GameObject;
using platform::Vec2;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int alpha = -1;
};

// Measures the vertices from `from` up to but not including `to`; the default end is cut to the
// list's size. The alpha is that of the last vertex in the range, and stays -1 when the range is
// empty.
Extent ExtentOf(const std::vector<desktop::UiVertex>& v, std::size_t from = 0,
                std::size_t to = std::string::npos) {
  Extent e;
  for (std::size_t i = from; i < std::min(to, v.size()); ++i) {
    e.minX = std::min(e.minX, v[i].x);
    e.maxX = std::max(e.maxX, v[i].x);
    e.minY = std::min(e.minY, v[i].y);
    e.maxY = std::max(e.maxY, v[i].y);
    e.alpha = v[i].a;
  }
  return e;
}

class UiBatchTest : public testing_support::BootedEngine {
 protected:
  // The base class boots the engine before the screen size is set. The 1080 x 1920 screen puts the
  // centre at (540, 960), on which the expected positions below rest. A failed atlas build is
  // fatal here, so the test body does not run.
  void SetUp() override {
    BootedEngine::SetUp();
    platform::EngineBackend::SetScreenSize(1080, 1920);
    std::string error;
    ASSERT_TRUE(atlas_.Build(kFont, error)) << error;
    // Only "panel" is rounded; other images fall back to flat and take a single quad.
    looks_.Read(nlohmann::json::parse(
        R"({"default": "flat", "cornerRadius": 20, "looks": {"panel": "rounded"}})"));
  }

  // The rectangle keeps its default anchors, which place `position` relative to the parent's
  // centre, or the screen's centre when `parent` is null.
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
  // An offset of 300 from the screen's centre puts the middle of the label at y = 960 + 300 =
  // 1260.
  GameObject& label = Element("Money", Vec2(0.0f, 300.0f), Vec2(600.0f, 100.0f), nullptr);
  auto& text = label.AddComponent<platform::Text>();
  text.text = "$1.50K";
  text.fontSize = 80.0f;
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 6u * 6u);  // six glyphs, six vertices each
  Extent e = ExtentOf(batch.vertices());
  EXPECT_NEAR((e.minX + e.maxX) * 0.5f, 540.0f, 6.0f);
  EXPECT_GT(e.maxX - e.minX, 150.0f);
  EXPECT_LT(e.maxX - e.minX, 600.0f);
  EXPECT_NEAR((e.minY + e.maxY) * 0.5f, 1260.0f, 25.0f);
  const float oneLine = e.maxY - e.minY;

  text.text = "Collected money of the whole day";
  batch.Clear();
  batch.AddLiveUi();
  e = ExtentOf(batch.vertices());
  // The 600 wide rectangle spans x from 240 to 840; wrapped lines must stay within it, give or
  // take a pixel.
  EXPECT_GE(e.minX, 540.0f - 300.0f - 1.0f);
  EXPECT_LE(e.maxX, 540.0f + 300.0f + 1.0f);
  EXPECT_GT(e.maxY - e.minY, 2.0f * oneLine);
}

TEST_F(UiBatchTest, HiddenElementsDrawNothingAndGroupsFadeTheirChildren) {
  GameObject& top = Element("Top", Vec2(0.0f), Vec2(1080.0f, 300.0f), nullptr);
  auto& group = top.AddComponent<platform::CanvasGroup>();
  group.alpha = 0.5f;
  GameObject& bar = Element("Bar", Vec2(0.0f), Vec2(200.0f, 100.0f), &top.transform());
  bar.AddComponent<platform::Image>().color = platform::Color{1, 0, 0, 1};
  desktop::UiBatch batch(atlas_, looks_);
  batch.AddLiveUi();
  ASSERT_EQ(batch.vertices().size(), 6u);
  // Half of 255 is 127.5, which rounds up to 128. The parent has no image, so all six vertices
  // belong to the bar.
  EXPECT_EQ(ExtentOf(batch.vertices()).alpha, 128);

  group.alpha = 0.0f;
  batch.Clear();
  batch.AddLiveUi();
  EXPECT_TRUE(batch.vertices().empty());

  // Full alpha is restored first, so that the empty batch can only come from the inactive bar.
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
  // The gauge is 400 wide around x = 540, so it runs from 340 to 740. A quarter of it is 100 wide
  // and ends at 440.
  EXPECT_FLOAT_EQ(e.minX, 340.0f);
  EXPECT_FLOAT_EQ(e.maxX, 440.0f);

  image.fillAmount = 1.0f;
  image.sprite = "panel";
  batch.Clear();
  batch.AddLiveUi();
  // A rounded panel is cut into three columns by three rows, and its outer edges must still match
  // the full rectangle.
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
  // Vertex order is drawing order, so the parent's quad has to come first. The panel's left edge
  // is 540 - 250 = 290; the button's is 540 + 100 - 50 = 590.
  EXPECT_FLOAT_EQ(ExtentOf(batch.vertices(), 0, 6).minX, 290.0f);
  EXPECT_FLOAT_EQ(ExtentOf(batch.vertices(), 6, 12).minX, 590.0f);
}

TEST(SpriteLooks, AnUnknownLookIsAConfigurationError) {
  desktop::SpriteLooks looks;
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"looks": {"lock": "star"}})")),
               platform::ConfigError);
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"cornerRadius": "big"})")),
               platform::ConfigError);
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"dial": {"day": [1, 0, 0]}})")),
               platform::ConfigError);
  EXPECT_THROW(looks.Read(nlohmann::json::parse(R"({"ring": {"hole": 2}})")),
               platform::ConfigError);
  // The same object takes a valid configuration after four refused ones. The colour now has four
  // numbers and the hole is 0.5, where three numbers and a hole of 2 were refused.
  looks.Read(nlohmann::json::parse(R"({"default": "disc", "looks": {"bar": "flat", "d": "dial"},
                                       "dial": {"day": [1, 0, 0, 1]}, "ring": {"hole": 0.5}})"));
  EXPECT_EQ(looks.LookOf("bar"), desktop::SpriteLook::Flat);
  EXPECT_EQ(looks.LookOf("d"), desktop::SpriteLook::Dial);
  EXPECT_EQ(looks.LookOf(""), desktop::SpriteLook::Disc);
  EXPECT_EQ(looks.dialDay().g, 0.0f);
  EXPECT_EQ(looks.ringHole(), 0.5f);
}

}  // namespace
