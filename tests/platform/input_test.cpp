#include "platform/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/engine_backend.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

// Each frame makes the input injected before it that frame's input.
class InputTest : public testing_support::BootedEngine {};

TEST_F(InputTest, PointerEdgesLastOneFrame) {
  // What the front end reports before each frame, and what that frame reads.
  struct Frame {
    std::vector<bool> injected;
    bool down, held, up;
  };
  const std::vector<Frame> frames = {
      {{true}, true, true, false},         // press
      {{}, false, true, false},            // still held
      {{true}, false, true, false},        // held reported again
      {{false}, false, false, true},       // release
      {{}, false, false, false},           // idle
      {{true, false}, true, false, true},  // a tap between two frames keeps both edges
      {{true}, true, true, false},         // press
      {{false, true}, true, true, true},   // release and press again between two frames
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (bool down : frames[i].injected)
      EngineBackend::InjectPointer(down, Vec2(10.0f, 20.0f + static_cast<float>(i)));
    RunFrames(1);
    EXPECT_EQ(Input::GetMouseButtonDown(0), frames[i].down) << "frame " << i;
    EXPECT_EQ(Input::GetMouseButton(0), frames[i].held) << "frame " << i;
    EXPECT_EQ(Input::GetMouseButtonUp(0), frames[i].up) << "frame " << i;
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
  }
  EXPECT_EQ(Input::mousePosition(), Vec2(10.0f, 20.0f + 7));
}

TEST_F(InputTest, KeysCountForOneFrame) {
  EngineBackend::InjectKey("space");
  EngineBackend::InjectKey("a");
  EXPECT_FALSE(Input::GetKeyDown("space"));  // not before the frame begins
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKeyDown("a"));
  EXPECT_FALSE(Input::GetKeyDown("b"));
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown("space"));
}

TEST_F(InputTest, ResetForgetsInputAndSwitchesMultiTouchOn) {
  Input::SetMultiTouchEnabled(false);
  EngineBackend::InjectPointer(true, Vec2(1.0f));
  EngineBackend::InjectKey("space");
  Engine::Shutdown();  // a process restart
  RunFrames(1);
  EXPECT_TRUE(Input::multiTouchEnabled());
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetKeyDown("space"));
}

}  // namespace
}  // namespace platform
