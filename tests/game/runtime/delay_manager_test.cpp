/*
 * Checks the wait objects a delay manager holds: the fixed ones against a table of durations, and
 * the frame wait against the frame time at its creation. The first test reads an inactive
 * component, the second an active one that is created between frames of different lengths.
 */
#include "game/runtime/delay_manager.h"

#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/time.h"
#include "support/booted_engine.h"

namespace {

using catbox::DelayManager;

class DelayManagerTest : public testing_support::BootedEngine {};

TEST_F(DelayManagerTest, FixedWaitsHoldTheDurationsTheirNamesSpell) {
  struct Wait {
    const char* name;
    platform::WaitForSeconds DelayManager::*field;
    float seconds;
  };
  const Wait waits[] = {
      {"_doubleDotOne", &DelayManager::_doubleDotOne, 0.01f},
      {"_dotHalf", &DelayManager::_dotHalf, 0.05f},
      {"_dotOne", &DelayManager::_dotOne, 0.1f},
      {"_dotOneHalf", &DelayManager::_dotOneHalf, 0.15f},
      {"_dotTwo", &DelayManager::_dotTwo, 0.2f},
      {"_dotTwoHalf", &DelayManager::_dotTwoHalf, 0.25f},
      {"_dotThree", &DelayManager::_dotThree, 0.3f},
      {"_dotFive", &DelayManager::_dotFive, 0.5f},
      {"_dotSeven", &DelayManager::_dotSeven, 0.7f},
      {"_dotEight", &DelayManager::_dotEight, 0.8f},
      {"_one", &DelayManager::_one, 1.0f},
      {"_oneHalf", &DelayManager::_oneHalf, 1.5f},
      {"_two", &DelayManager::_two, 2.0f},
      {"_three", &DelayManager::_three, 3.0f},
      {"_five", &DelayManager::_five, 5.0f},
  };
  // On an inactive object the component is constructed but not yet woken.
  platform::GameObject& holder = platform::GameObject::Create("Delays");
  holder.SetActive(false);
  const DelayManager& constructed = holder.AddComponent<DelayManager>();
  // Exact comparison works because both sides should be the same float value, with no arithmetic
  // in between.
  for (const Wait& w : waits) EXPECT_EQ((constructed.*w.field).seconds, w.seconds) << w.name;
}

TEST_F(DelayManagerTest, TheFrameWaitKeepsTheFrameTimeOfItsCreation) {
  RunFrames(3, 1.0 / 30.0);
  const float creationFrame = platform::Time::deltaTime();
  auto& delays = platform::GameObject::Create("Delays").AddComponent<DelayManager>();
  // No frame has run since the component was added, so the instance and the frame wait are set as
  // it is created on an active object.
  EXPECT_EQ(DelayManager::inst, &delays);
  EXPECT_EQ(delays._deltaTime.seconds, creationFrame);

  RunFrames(5, 1.0 / 120.0);
  // Without a changed frame time the next check would pass even if the wait followed the clock, so
  // the test stops here.
  ASSERT_NE(platform::Time::deltaTime(), creationFrame);
  EXPECT_EQ(delays._deltaTime.seconds, creationFrame);
}

}  // namespace
