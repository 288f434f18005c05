/*
 * Checks the builder that turns nested JSON elements into a tree of UI objects. The first test
 * builds a small canvas and compares components, defaults and pointer targets with the layout. The
 * second passes in malformed elements and expects errors that name the element by its path. Builds
 * run inside a scene build scope on a booted engine, with no parent object given, so the top
 * element becomes a root.
 */
#include "app/assembly/ui_builder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using nlohmann::json;
using platform::GameObject;

class UiBuilderTest : public testing_support::BootedEngine {};

TEST_F(UiBuilderTest, BuildsTheTreeWithTheComponentsItsElementsDescribe) {
  // The layout favours values that are easy to lose, such as a fill of 0, a scale of 0 on one axis
  // and false flags. If the builder treated them as absent, the defaults would show up in the
  // checks below.
  const json layout = json::parse(R"({
    "name": "Canvas",
    "rect": { "anchor": [0.5, 0.5], "sizeDelta": [1080, 1920] },
    "children": [
      { "name": "Top", "rect": { "anchor": [0.5, 1.0], "anchoredPosition": [0, -150] },
        "canvasGroup": { "alpha": 0.25, "blocksRaycasts": false },
        "children": [
          { "name": "Money", "text": { "text": "$0", "fontSize": 80, "color": [1, 0, 0, 1] } },
          { "name": "Gauge", "image": { "fillAmount": 0.0, "sprite": "gauge" } }
        ] },
      { "name": "Go", "active": false, "scale": [0, 1, 1],
        "image": { "color": [0, 1, 0, 0.5] }, "button": { "interactable": false } },
      { "name": "Hole", "image": {}, "rect": { "raycastTarget": false } }
    ]
  })");
  // Declared outside the block so that the tree can be inspected after the build scope has closed.
  GameObject* canvas = nullptr;
  {
    platform::SceneBuildScope scope;
    canvas = &app::BuildUi(layout, nullptr);
  }
  ASSERT_EQ(canvas->name(), "Canvas");
  ASSERT_EQ(canvas->transform().childCount(), 3u);

  auto* top = GameObject::Find("Canvas/Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetComponent<platform::UIRect>()->anchor, platform::Vec2(0.5f, 1.0f));
  EXPECT_EQ(top->GetComponent<platform::UIRect>()->anchoredPosition, platform::Vec2(0.0f, -150.0f));
  // Top's rect gives no sizeDelta, so this is the default of 100 by 100.
  EXPECT_EQ(top->GetComponent<platform::UIRect>()->sizeDelta, platform::Vec2(100.0f));
  EXPECT_EQ(top->GetComponent<platform::CanvasGroup>()->alpha, 0.25f);
  EXPECT_FALSE(top->GetComponent<platform::CanvasGroup>()->blocksRaycasts);

  auto* money = GameObject::Find("Canvas/Top/Money")->GetComponent<platform::Text>();
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->text, "$0");
  EXPECT_EQ(money->fontSize, 80.0f);
  EXPECT_EQ(money->color, (platform::Color{1, 0, 0, 1}));
  auto* gauge = GameObject::Find("Canvas/Top/Gauge")->GetComponent<platform::Image>();
  ASSERT_NE(gauge, nullptr);
  // An authored 0 must survive: the gauge starts empty.
  EXPECT_EQ(gauge->fillAmount, 0.0f);
  EXPECT_EQ(gauge->sprite, "gauge");

  // Taking child 1 by index also checks that children keep their authored order, since Go is
  // listed second. The null test lets the assertion below report a missing child instead of
  // crashing.
  GameObject* go =
      canvas->transform().GetChild(1) ? &canvas->transform().GetChild(1)->gameObject() : nullptr;
  ASSERT_NE(go, nullptr);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->transform().localScale(), platform::Vec3(0.0f, 1.0f, 1.0f));
  EXPECT_EQ(go->GetComponent<platform::Image>()->color, (platform::Color{0, 1, 0, 0.5f}));
  EXPECT_FALSE(go->GetComponent<platform::Button>()->interactable);

  // Containers and labels let the pointer through; images and buttons take it unless told not.
  const std::pair<const char*, bool> targets[] = {
      {"Canvas", false},          {"Canvas/Top", false}, {"Canvas/Top/Money", false},
      {"Canvas/Top/Gauge", true}, {"Canvas/Go", true},   {"Canvas/Hole", false},
  };
  // Go is inactive and its button isn't interactable, yet its flag is true: the flag follows the
  // components an element has, not their state. Hole has an image but its rect says false, and the
  // explicit setting wins.
  for (const auto& [path, target] : targets) {
    const GameObject* obj = GameObject::Find(path);
    ASSERT_NE(obj, nullptr) << path;
    EXPECT_EQ(obj->GetComponent<platform::UIRect>()->raycastTarget, target) << path;
  }
}

TEST_F(UiBuilderTest, MalformedElementsAreConfigErrorsNamingTheElement) {
  struct Case {
    const char* layout;
    const char* message;
  };
  // A missing name and an empty one are the same error. A nameless element can't be named itself,
  // so the message gives its parent, or "(root)" when there is none. Mistakes inside a section add
  // the section to the path, as in "Canvas/Top rect".
  const Case cases[] = {
      {R"({"rect": {}})", "ui element under \"(root)\" has no name"},
      {R"({"name": "Canvas", "children": [{"name": ""}]})",
       "ui element under \"Canvas\" has no name"},
      {R"({"name": "Canvas", "children": [{"name": "Top", "rect": {"sizeDelta": [1, "2"]}}]})",
       "ui element \"Canvas/Top rect\": \"sizeDelta\" must be an array of 2 numbers"},
      {R"({"name": "Canvas", "image": [1, 1, 1, 1]})",
       "ui element \"Canvas\": \"image\" must be an object"},
      {R"({"name": "Canvas", "text": {"color": [1, 1, 1]}})",
       "ui element \"Canvas text\": \"color\" must be an array of 4 numbers"},
      {R"({"name": "Canvas", "active": "yes"})",
       "ui element \"Canvas\": \"active\" must be true or false"},
      {R"({"name": "Canvas", "children": {"name": "Top"}})",
       "ui element \"Canvas\": \"children\" must be an array"},
  };
  for (const Case& c : cases) {
    try {
      // Declared inside the try block, so an exception closes the scope before the handler runs
      // and the next case starts with a new one.
      platform::SceneBuildScope scope;
      app::BuildUi(json::parse(c.layout), nullptr);
      ADD_FAILURE() << c.layout << " was built";
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.layout;
    }
  }
}

}  // namespace
