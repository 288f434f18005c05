// Steady play on the whole field leaves the heap alone once the pools are warm: ten boxes with
// every cat at the top count level, tapped eight times a second, allocate nothing in a frame in
// which no pool grows (the scene's object pools or the physics engine's block pool).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/economy/launched_game.h"
#include "physics/block_allocator.h"
#include "platform/backend/engine_backend.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/query.h"
#include "support/heap_counter.h"

namespace catbox_test {
namespace {

int TopCountLevel() {
  std::ifstream in(std::string(CATBOX_ASSETS_DIR) + "/scenes/onPlay/state.json");
  return static_cast<int>(nlohmann::json::parse(in)["dataManager"]["base_Count"].size());
}

// Ten stages bought, each box with all its cats, every count level at the top.
std::string TenFullBoxes() {
  nlohmann::json save = {{"level", 1}, {"nowStage", 0}, {"unlockCount", 9}, {"money", 0}};
  save["stageCat"] = nlohmann::json::array();
  for (int i = 0; i < 10; ++i)
    save["stageCat"].push_back({{"body", 0}, {"color", i % 8}, {"effect", 0}});
  save["upgrade_Income"] = std::vector<int>(10, 0);
  save["upgrade_Speed"] = std::vector<int>(10, 0);
  save["upgrade_Count"] = std::vector<int>(10, TopCountLevel());
  save["catCount"] = std::vector<int>(10, 2);
  save["unable_Vibelate"] = false;
  save["unable_Sound"] = false;
  return save.dump();
}

using SteadyFrames = LaunchedGame;

TEST_F(SteadyFrames, TappingTheWholeFieldAllocatesOnlyWhenAPoolGrows) {
  Launch(TenFullBoxes());
  const platform::Vec2 middle(platform::Input::screenWidth() * 0.5f,
                              platform::Input::screenHeight() * 0.5f);
  long frame = 0;
  // Eight presses a second, each released in the next frame.
  const auto press = [&] {
    platform::EngineBackend::InjectPointer(frame * 8 / 60 > (frame - 1) * 8 / 60, middle);
    ++frame;
  };
  // Twenty seconds grow the pools, the physics buffers and the routine frames.
  for (int i = 0; i < 20 * 60; ++i) {
    press();
    frontEnd_.RunFrame();
  }
  // The rest of the 40-second day: a frame that adds no object or body allocates nothing.
  int steady = 0;
  for (int i = 0; i < 19 * 60; ++i) {
    press();
    // The recorded sounds and haptic requests are taken as a dumping script takes them.
    frontEnd_.audio().played.clear();
    frontEnd_.haptics().played.clear();
    const std::uint64_t structure = platform::Query::structureVersion();
    const std::size_t bodies = platform::Physics::bodyCount();
    const std::uint64_t physicsHeap = platform::BlockGrowths();
    testing_support::HeapCounter::Begin();
    frontEnd_.RunFrame();
    const long allocations = testing_support::HeapCounter::End();
    // A copy a pool made gets its body at the next physics step, which may come a frame later;
    // the physics engine's buffers grow when more bodies move or touch at once than ever before.
    if (platform::Query::structureVersion() != structure ||
        platform::Physics::bodyCount() != bodies || platform::BlockGrowths() != physicsHeap)
      continue;
    ++steady;
    EXPECT_EQ(allocations, 0) << "frame " << frame;
  }
  // Most frames only recycle.
  EXPECT_GT(steady, 15 * 60);
  EXPECT_TRUE(game().onPlay);
}

}  // namespace
}  // namespace catbox_test
