/*
 * Presses the buttons of a hand-built UI manager and checks which screens close and how the wipe
 * panel's width moves. The fixture's Build creates a new manager with its screens, optionally
 * without one button, and keeps the latest in a member that the width helper reads. Listeners run
 * inside Invoke, so a closed screen can be checked at once, while the wipe needs frames to
 * advance. The manager's static instance is shared by all tests, so loops that build several
 * managers destroy each one before the next.
 */
#include "game/hud/ui_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/config_error.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/booted_engine.h"

namespace {

using catbox::UIManager;
using platform::GameObject;

class UIManagerTest : public testing_support::BootedEngine {
 protected:
  // Names the one button that Build leaves out; its screen is still created.
  enum Missing { None, Start, Next, Retry };

  // The three screens, each with its button, and the wipe panel folded to zero width.
  UIManager& Build(Missing missing = None) {
    platform::SceneBuildScope scope;
    ui_ = &GameObject::Create("UIManager").AddComponent<UIManager>();
    ui_->ui_Start = &GameObject::Create("Start");
    ui_->ui_Ending = &GameObject::Create("Ending");
    // The ending and retry screens carry a CanvasGroup because closing them sets its alpha; the
    // start screen closes without one.
    ui_->ui_Ending->AddComponent<platform::CanvasGroup>();
    ui_->ui_Retry = &GameObject::Create("Retry");
    ui_->ui_Retry->AddComponent<platform::CanvasGroup>();
    ui_->ui_Closer = &GameObject::Create("Closer");
    ui_->ui_Closer->transform().SetLocalScale(platform::Vec3(0.0f, 1.0f, 1.0f));
    if (missing != Start) ui_->btn_Start = &AddButton(*ui_->ui_Start);
    if (missing != Next) ui_->btn_Next = &AddButton(*ui_->ui_Ending);
    if (missing != Retry) ui_->btn_Retry = &AddButton(*ui_->ui_Retry);
    return *ui_;
  }

  static platform::Button& AddButton(GameObject& screen) {
    return GameObject::Create("Button", &screen.transform()).AddComponent<platform::Button>();
  }

  float CloserWidth() const { return ui_->ui_Closer->transform().localScale().x; }

  UIManager* ui_ = nullptr;
};

TEST_F(UIManagerTest, EachButtonWipesAndClosesItsScreen) {
  // Pointers to members let one loop body pick the button and the screen from whichever manager
  // was just built.
  struct Case {
    const char* name;
    platform::Button* UIManager::*button;
    GameObject* UIManager::*screen;
    bool fadesOut;
  };
  const Case cases[] = {
      {"start", &UIManager::btn_Start, &UIManager::ui_Start, false},
      {"next", &UIManager::btn_Next, &UIManager::ui_Ending, true},
      {"retry", &UIManager::btn_Retry, &UIManager::ui_Retry, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIManager& ui = Build();
    RunFrames(1);
    (ui.*c.button)->onClick.Invoke();
    GameObject* screen = ui.*c.screen;
    // No frame has run since the press, so the screen must go inactive within the listener and not
    // at the end of the wipe.
    EXPECT_FALSE(screen->activeSelf());
    if (c.fadesOut) {
      EXPECT_EQ(screen->GetComponent<platform::CanvasGroup>()->alpha, 0.0f);
    }
    // Six frames are 0.1 s, half the time the wipe needs to get halfway across, so any width above
    // zero shows that it has started.
    RunFrames(6);
    EXPECT_GT(CloserWidth(), 0.0f);
    for (GameObject* other : {ui.ui_Start, ui.ui_Ending, ui.ui_Retry})
      if (other != screen) {
        EXPECT_TRUE(other->activeSelf()) << other->name();
      }
    GameObject::Destroy(ui.gameObject());
    RunFrames(1);
  }
}

TEST_F(UIManagerTest, AMissingButtonIsLeftUnwiredAndTheOthersStillWork) {
  struct Case {
    Missing missing;
    const char* name;
  };
  for (const Case& c : {Case{Start, "start"}, Case{Next, "next"}, Case{Retry, "retry"}}) {
    SCOPED_TRACE(c.name);
    UIManager& ui = Build(c.missing);
    RunFrames(1);
    for (platform::Button* b : {ui.btn_Start, ui.btn_Next, ui.btn_Retry})
      if (b) {
        // Exactly one listener also rules out a button being wired twice.
        EXPECT_EQ(b->onClick.GetRuntimeListenerCount(), 1);
      }
    for (GameObject* screen : {ui.ui_Start, ui.ui_Ending, ui.ui_Retry})
      EXPECT_TRUE(screen->activeSelf()) << screen->name();
    GameObject::Destroy(ui.gameObject());
    RunFrames(1);
  }
}

TEST_F(UIManagerTest, FadeSpreadsTheCloserHoldsItAndFoldsItAway) {
  UIManager& ui = Build();
  RunFrames(1);
  ui.Fade();
  struct Sample {
    int frame;  // frames after the call, 60 a second
    float width;
    float tolerance;
  };
  // The tolerance is zero where the panel rests, which demands the exact width, and wider where it
  // is moving, since a frame more or less shifts the value.
  const Sample samples[] = {
      {12, 0.5f, 0.03f},  // 0.2 s: halfway across
      {25, 1.0f, 0.0f},   // 0.42 s: across
      {50, 1.0f, 0.0f},   // 0.83 s: held for half a second
      {66, 0.5f, 0.06f},  // 1.1 s: halfway back
      {84, 0.0f, 0.0f},   // 1.4 s: folded away
  };
  int frame = 0;
  for (const Sample& s : samples) {
    // Sample frames count from the call, so only the difference is run: 12 frames, then 13 to
    // reach 25, then 25 to reach 50.
    RunFrames(s.frame - frame);
    frame = s.frame;
    EXPECT_NEAR(CloserWidth(), s.width, s.tolerance) << "frame " << s.frame;
  }
  EXPECT_EQ(ui.ui_Closer->transform().localScale().y, 1.0f);
}

TEST_F(UIManagerTest, TheFirstInstanceStaysTheInstanceUntilDestroyed) {
  UIManager& first = Build();
  UIManager& second = Build();
  EXPECT_EQ(UIManager::inst, &first);
  // Destroying the later manager must not clear the instance, which still belongs to the first.
  GameObject::Destroy(second.gameObject());
  RunFrames(1);
  EXPECT_EQ(UIManager::inst, &first);
  GameObject::Destroy(first.gameObject());
  RunFrames(1);
  EXPECT_EQ(UIManager::inst, nullptr);
}

TEST_F(UIManagerTest, ClosingAScreenWithoutItsCanvasGroupIsAConfigError) {
  UIManager& ui = Build();
  RunFrames(1);
  // Swapped in after the start-up frame, so the error shows that the listener reads the field when
  // the button is pressed.
  ui.ui_Ending = &GameObject::Create("Bare ending");
  EXPECT_THROW(ui.btn_Next->onClick.Invoke(), platform::ConfigError);
}

}  // namespace
