// A pointer an overlay holds (the window's debug panel) is the overlay's alone: a press on the
// field under it drops no coins, a release over a HUD button under it clicks nothing, and a
// press in the park selects no cat; the same presses without the overlay do.
#include <gtest/gtest.h>

#include "app/economy/launched_game.h"
#include "game/field/park_controller.h"
#include "game/options/option_manager.h"
#include "game/runtime/pool_manager.h"
#include "platform/backend/engine_backend.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace catbox_test {
namespace {

using platform::EngineBackend;
using platform::Vec2;

class OverlayPointer : public LaunchedGame {
 protected:
  // Presses at `point` for one frame and releases the next, the overlay holding the pointer in
  // both frames when `overlay` is set.
  void Tap(Vec2 point, bool overlay) {
    for (bool down : {true, false}) {
      if (overlay) EngineBackend::CapturePointerForOverlay();
      EngineBackend::InjectPointer(down, point);
      Frames(1);
    }
  }
  static std::size_t IdleCoins() { return catbox::PoolManager::inst->items.at("Coin").Count(); }
};

// The middle of the options gear, in screen pixels.
Vec2 GearPoint() {
  platform::GameObject* gear = platform::GameObject::Find("Canvas/Options/Panel/Gear");
  Vec2 centre, half;
  gear->GetComponent<platform::UIRect>()->ScreenRect(centre, half);
  return centre;
}

TEST_F(OverlayPointer, APressOnTheFieldOrAReleaseOnAButtonUnderTheOverlayIsTheOverlays) {
  Launch(SaveWith(500));
  const Vec2 field(540.0f, 700.0f);
  ASSERT_FALSE(platform::UI::IsPointerOverUI(field));
  for (bool overlay : {true, false}) {
    SCOPED_TRACE(overlay ? "under the overlay" : "no overlay");
    const std::size_t idle = IdleCoins();
    Tap(field, overlay);
    EXPECT_EQ(IdleCoins() == idle, overlay);
    Tap(GearPoint(), overlay);
    EXPECT_EQ(catbox::OptionManager::inst->state, !overlay);
  }
  // Held for one frame only: the next press is the game's again.
  EngineBackend::CapturePointerForOverlay();
  Frames(1);
  const std::size_t idle = IdleCoins();
  Tap(field, false);
  EXPECT_LT(IdleCoins(), idle);
}

TEST_F(OverlayPointer, AParkCatUnderTheOverlayIsNotSelected) {
  Launch(SaveWith(100000, 0, "2"));
  ASSERT_EQ(Press("Canvas/Bottom/NextStage"), platform::ClickResult::Clicked);
  Wait(1.0);
  const catbox::ParkController& park = *game().parkController;
  ASSERT_FALSE(park.characters.empty());
  const platform::Vec3 s =
      platform::Camera::main()->WorldToScreenPoint(park.characters[0]->transform().position());
  for (bool overlay : {true, false}) {
    Tap(Vec2(s.x, s.y), overlay);
    EXPECT_EQ(Shown("Canvas/Selector"), !overlay) << (overlay ? "under the overlay" : "no overlay");
  }
}

}  // namespace
}  // namespace catbox_test
