/*
 * Tests how UI elements are laid out on a 1000 x 500 screen, which of them a point hits and when a
 * button's click goes through. Each test hangs elements under a shared canvas, then either injects
 * pointer events and runs engine frames, or asks UI and UIRect directly. The touch switch belongs
 * to UI rather than to an object, so UI::Reset has to follow each case that may turn it off.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/input.h"

namespace platform {
namespace {

// A 1000 x 500 screen with a full-screen layout root (no graphic of its own).
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineBackend::SetScreenSize(1000, 500);
    // The root is centred on the screen, so an element at offset zero with the default anchor has
    // its centre at (500, 250). The points in the tests rely on this.
    canvas = &Element("Canvas", nullptr, Vec2(1000, 500), Vec2(0));
  }
  void TearDown() override {
    // Destroying the canvas does not undo UI::SetTouchEnabled(false); without the reset, the next
    // test would start with touch off.
    UI::Reset();
    GameObject::Destroy(*canvas);
  }
  // An element centred on its parent's centre, offset by `position`.
  GameObject& Element(const char* name, GameObject* parent, Vec2 size, Vec2 position) {
    GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto& rect = o.AddComponent<UIRect>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return o;
  }
  // A button with an image, and a counter of its clicks.
  Button& MakeButton(const char* name, GameObject* parent, Vec2 size, Vec2 position, int& clicks) {
    GameObject& o = Element(name, parent, size, position);
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    // The listener holds the caller's counter by reference, so the counter must outlive the last
    // click on the button.
    b.onClick.AddListener(Delegate<>::From([&clicks] { ++clicks; }));
    return b;
  }

  GameObject* canvas = nullptr;
};

// Notes, in its Update, how many clicks its button had by then.
class ClickWatcher : public Component {
 public:
  CATBOX_COMPONENT(ClickWatcher)
  explicit ClickWatcher(const int* c = nullptr) : clicks(c) {}
  void Update() override { seen.push_back(*clicks); }
  // Read through on every Update without a check, so a watcher needs a real counter before a frame
  // runs.
  const int* clicks;
  std::vector<int> seen;
};

TEST_F(UITest, TheFrameClicksTheButtonUnderAReleasedPointerBeforeUpdate) {
  int clicks = 0;
  Button& button = MakeButton("Go", canvas, Vec2(100, 100), Vec2(0), clicks);
  auto& watcher = button.gameObject().AddComponent<ClickWatcher>(&clicks);
  const Vec2 over(500, 250), beside(900, 450);

  // Press, release and idle each get their own frame. The watcher notes 0 while the pointer is
  // held, then 1 in the release frame because the click lands before Update, then 1 again because
  // a click is not repeated. A click delivered after Update would give 0, 0, 1.
  EngineBackend::InjectPointer(true, over);
  Engine::RunFrame(1.0 / 60);
  EngineBackend::InjectPointer(false, over);
  Engine::RunFrame(1.0 / 60);
  Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(watcher.seen, (std::vector<int>{0, 1, 1}));

  // A release beside the button, or a tap within one frame elsewhere, clicks nothing.
  EngineBackend::InjectPointer(true, over);
  EngineBackend::InjectPointer(false, beside);
  Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  // Both events fall in one frame, yet they still count as a full press and release, taking the
  // count from 1 to 2.
  EngineBackend::InjectPointer(true, over);
  EngineBackend::InjectPointer(false, over);
  Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UITest, RectanglesHangFromTheirParentsAndScale) {
  // The anchor picks a point of the parent, here (1000, 0), and the offset leads from it to the
  // panel's centre: (900, 100). The panel's own scale doubles its size to 100 x 40, giving the
  // half size (50, 20), but leaves its own offset alone.
  GameObject& panel = Element("Panel", canvas, Vec2(50, 20), Vec2(-100, 100));
  auto& panelRect = *panel.GetComponent<UIRect>();
  panelRect.anchor = Vec2(1, 0);  // the screen's bottom-right corner
  panel.transform().SetLocalScale(Vec3(2, 2, 1));
  // The parent's scale applies to both the offset and the size of a child. From the panel's
  // bottom-left corner (850, 80), the offset (10, 5) becomes (20, 10), and the 10 x 10 icon
  // becomes 20 x 20.
  GameObject& icon = Element("Icon", &panel, Vec2(10, 10), Vec2(10, 5));
  icon.GetComponent<UIRect>()->anchor = Vec2(0, 0);

  Vec2 center, half;
  panelRect.ScreenRect(center, half);
  EXPECT_EQ(center, Vec2(900, 100));
  EXPECT_EQ(half, Vec2(50, 20));
  icon.GetComponent<UIRect>()->ScreenRect(center, half);
  EXPECT_EQ(center, Vec2(850 + 20, 80 + 10));  // the panel's corner, offset in its scale
  EXPECT_EQ(half, Vec2(10, 10));

  // The icon covers x from 860 to 880 and y from 80 to 100; the two refused points lie one unit
  // outside.
  const UIRect& rect = *icon.GetComponent<UIRect>();
  EXPECT_TRUE(rect.Contains(Vec2(860, 80)));  // edges count
  EXPECT_TRUE(rect.Contains(Vec2(880, 100)));
  EXPECT_FALSE(rect.Contains(Vec2(859, 90)));
  EXPECT_FALSE(rect.Contains(Vec2(870, 101)));

  // A panel folded to zero width (a wipe at rest) covers nothing, not even its centre line.
  icon.transform().SetLocalScale(Vec3(0, 1, 1));
  // This is the icon's exact centre, which a test with inclusive edges would accept on its own, so
  // zero width has to be refused separately.
  EXPECT_FALSE(rect.Contains(Vec2(870, 90)));
}

// A stretched root fills the screen whatever its size says, and a stretched child its parent
// (in the child's own scale), so a canvas and its full-screen panels follow the screen's shape.
TEST_F(UITest, StretchedRectanglesFillTheirParent) {
  // This root has no parent, so it stretches to the screen: its half size is (500, 250), not the
  // (540, 960) its own size would give.
  GameObject& root = Element("Root", nullptr, Vec2(1080, 1920), Vec2(0));
  root.GetComponent<UIRect>()->stretch = true;
  GameObject& dim = Element("Dim", &root, Vec2(1080, 1920), Vec2(0));
  dim.GetComponent<UIRect>()->stretch = true;
  dim.transform().SetLocalScale(Vec3(0.5f, 1, 1));
  GameObject& top = Element("Top", &root, Vec2(200, 100), Vec2(0, -50));
  top.GetComponent<UIRect>()->anchor = Vec2(0.5f, 1);
  Vec2 center, half;
  root.GetComponent<UIRect>()->ScreenRect(center, half);
  EXPECT_EQ(center, Vec2(500, 250));
  EXPECT_EQ(half, Vec2(500, 250));
  dim.GetComponent<UIRect>()->ScreenRect(center, half);
  EXPECT_EQ(center, Vec2(500, 250));
  EXPECT_EQ(half, Vec2(250, 250));
  top.GetComponent<UIRect>()->ScreenRect(center, half);
  EXPECT_EQ(center, Vec2(500, 450));  // hangs from the screen's top edge
  // It does not hang under the canvas, so TearDown would leave it behind.
  GameObject::Destroy(root);
}

TEST_F(UITest, PointerOverUICountsOnlyVisibleTargetsThatDrawOrClick) {
  struct Case {
    std::string name;
    std::function<void(GameObject& group, GameObject& element)> change;
    Vec2 point;
    bool over;
  };
  const std::vector<Case> cases = {
      {"image", [](GameObject&, GameObject&) {}, Vec2(500, 250), true},
      {"beside it", [](GameObject&, GameObject&) {}, Vec2(700, 250), false},
      {"text",
       [](GameObject&, GameObject& e) {
         // With the image off, the text alone has to make the element count.
         e.GetComponent<Image>()->SetEnabled(false);
         e.AddComponent<Text>();
       },
       Vec2(500, 250), true},
      {"button alone",
       [](GameObject&, GameObject& e) {
         e.GetComponent<Image>()->SetEnabled(false);
         e.AddComponent<Button>();
       },
       Vec2(500, 250), true},
      {"layout only",
       [](GameObject&, GameObject& e) { e.GetComponent<Image>()->SetEnabled(false); },
       Vec2(500, 250), false},
      {"not a raycast target",
       [](GameObject&, GameObject& e) { e.GetComponent<UIRect>()->raycastTarget = false; },
       Vec2(500, 250), false},
      {"inactive", [](GameObject&, GameObject& e) { e.SetActive(false); }, Vec2(500, 250), false},
      {"faded out", [](GameObject& g, GameObject&) { g.GetComponent<CanvasGroup>()->alpha = 0; },
       Vec2(500, 250), false},
      {"group lets through",
       [](GameObject& g, GameObject&) { g.GetComponent<CanvasGroup>()->blocksRaycasts = false; },
       Vec2(500, 250), false},
      {"group switched off",
       [](GameObject& g, GameObject&) {
         // Either setting would hide the element from the pointer if the group were on; a disabled
         // group must have no say in it.
         CanvasGroup& off = *g.GetComponent<CanvasGroup>();
         off.alpha = 0;
         off.blocksRaycasts = false;
         off.SetEnabled(false);
       },
       Vec2(500, 250), true},
      {"touch off", [](GameObject&, GameObject&) { UI::SetTouchEnabled(false); }, Vec2(500, 250),
       false},
  };
  for (const Case& c : cases) {
    GameObject& group = Element("Group", canvas, Vec2(1000, 500), Vec2(0));
    // Half faded still counts as visible, so a case fails to hit only through its own change.
    group.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& element = Element("Element", &group, Vec2(100, 100), Vec2(0));
    element.AddComponent<Image>();
    // Runs once everything is built, since the changes look up the group's CanvasGroup and the
    // element's Image.
    c.change(group, element);
    EXPECT_EQ(UI::IsPointerOverUI(c.point), c.over) << c.name;
    UI::Reset();
    // A group left behind would still lie under the next case's point and could turn an expected
    // miss into a hit.
    GameObject::Destroy(group);
  }
}

TEST_F(UITest, ClickIsRefusedWhenHiddenNotInteractableOrTouchIsOff) {
  struct Case {
    std::string name;
    std::function<void(Button&)> change;
    ClickResult result;
  };
  const std::vector<Case> cases = {
      {"shown", [](Button&) {}, ClickResult::Clicked},
      {"inactive parent", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); },
       ClickResult::Hidden},
      {"faded out",
       [](Button& b) {
         b.transform().parent()->gameObject().AddComponent<CanvasGroup>().alpha = 0;
       },
       ClickResult::Hidden},
      {"not interactable", [](Button& b) { b.interactable = false; }, ClickResult::NotInteractable},
      {"touch off", [](Button&) { UI::SetTouchEnabled(false); }, ClickResult::TouchOff},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    GameObject& bar = Element("Bar", canvas, Vec2(1000, 100), Vec2(0));
    Button& button = MakeButton("Start", &bar, Vec2(100, 50), Vec2(0), clicks);
    c.change(button);
    // Click takes the button itself, with no point involved. The result and the counter are
    // checked together, so a refusal must also leave the listeners uncalled.
    EXPECT_EQ(UI::Click(button), c.result) << c.name;
    EXPECT_EQ(clicks, c.result == ClickResult::Clicked ? 1 : 0) << c.name;
    UI::Reset();
    GameObject::Destroy(bar);
  }
}

TEST_F(UITest, ClickAtGoesToTheTopMostElementUnderThePoint) {
  int back = 0, front = 0, inner = 0;
  GameObject& bar = Element("Bar", canvas, Vec2(1000, 200), Vec2(0));
  // Back spans x from 350 to 550 and Front from 450 to 650, so they share 450 to 550. Front is the
  // later sibling and wins there.
  MakeButton("Back", &bar, Vec2(200, 100), Vec2(-50, 0), back);
  Button& frontButton = MakeButton("Front", &bar, Vec2(200, 100), Vec2(50, 0), front);
  GameObject& label = Element("Label", &frontButton.gameObject(), Vec2(50, 20), Vec2(0));
  label.AddComponent<Text>();
  // A later, bigger layout container: it draws nothing, so it does not take the press.
  Element("Spacer", canvas, Vec2(1000, 500), Vec2(0));
  MakeButton("Inner", canvas, Vec2(40, 40), Vec2(-400, 0), inner);

  EXPECT_EQ(UI::ClickAt(Vec2(500, 250)), ClickResult::Clicked);  // overlap: the later sibling
  EXPECT_EQ(UI::ClickAt(Vec2(550, 250)), ClickResult::Clicked);  // the label hands it on
  EXPECT_EQ(UI::ClickAt(Vec2(360, 250)), ClickResult::Clicked);  // only the back one there
  EXPECT_EQ(UI::ClickAt(Vec2(100, 250)), ClickResult::Clicked);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 2);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(UI::ClickAt(Vec2(900, 450)), ClickResult::Missed);

  frontButton.interactable = false;  // still on top: it takes the press and refuses it
  // Back also covers this point, but the refused press must not fall through to it.
  EXPECT_EQ(UI::ClickAt(Vec2(500, 250)), ClickResult::NotInteractable);
  EXPECT_EQ(back, 1);

  GameObject& overlay = Element("Overlay", canvas, Vec2(1000, 500), Vec2(0));
  overlay.AddComponent<Image>();  // a screen drawn over the bar swallows presses
  // The overlay has an image but no button on itself or above it, so the press ends as a miss
  // although Back lies underneath.
  EXPECT_EQ(UI::ClickAt(Vec2(360, 250)), ClickResult::Missed);
  // With the overlay gone, Back would take this press again, which leaves the touch switch as the
  // only reason for refusal.
  overlay.SetActive(false);
  UI::SetTouchEnabled(false);
  EXPECT_EQ(UI::ClickAt(Vec2(360, 250)), ClickResult::TouchOff);
  EXPECT_EQ(back, 1);
}

TEST_F(UITest, EffectiveAlphaMultipliesTheGroupsOfTheChain) {
  GameObject& outer = Element("Outer", canvas, Vec2(10), Vec2(0));
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& middle = Element("Middle", &outer, Vec2(10), Vec2(0));
  GameObject& leaf = Element("Leaf", &middle, Vec2(10), Vec2(0));
  auto& leafGroup = leaf.AddComponent<CanvasGroup>();
  leafGroup.alpha = 0.5f;
  // Outer and leaf each give 0.5, so the leaf gets 0.5 * 0.5 = 0.25. Middle has no group and takes
  // only the 0.5 from above; a group further down does not affect it. These values are exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(UI::EffectiveAlpha(leaf), 0.25f);
  EXPECT_EQ(UI::EffectiveAlpha(middle), 0.5f);
  // A disabled group drops out of the product, as if its alpha were 1.
  leafGroup.SetEnabled(false);
  EXPECT_EQ(UI::EffectiveAlpha(leaf), 0.5f);
}

}  // namespace
}  // namespace platform
