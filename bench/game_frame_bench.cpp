// The cost of one frame of the launched game at its busiest: ten boxes with all their cats, the
// top count level, a rewarded fever running (count + 3 coins per box and step) and the
// auto-clicker on, with a field tap three times a second. Fever and auto-clicker are started
// again whenever they end, and the field plays ten seconds before the measurement. The
// allocs/frame counter is the number of heap allocations per measured frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/launch.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/headless/front_end.h"
#include "platform/input.h"
#include "support/heap_counter.h"

namespace {

std::string BusySave(int countLevel) {
  std::string zeros = "0,0,0,0,0,0,0,0,0,0";
  std::string cats;
  for (int i = 0; i < 10; ++i)
    cats += std::string(i ? "," : "") + R"({"body":0,"color":0,"effect":0})";
  return R"({"level":1,"nowStage":0,"unlockCount":9,"money":0,"stageCat":[)" + cats +
         R"(],"upgrade_Income":[20,0,0,0,0,0,0,0,0,0],"upgrade_Speed":[10,0,0,0,0,0,0,0,0,0],)" +
         R"("upgrade_Count":[)" + std::to_string(countLevel) + R"(,0,0,0,0,0,0,0,0,0],)" +
         R"("catCount":[2,2,2,2,2,2,2,2,2,2],"unable_Vibelate":false,"unable_Sound":false})";
}

void KeepBusy(catbox::GameManager& game) {
  if (!game.nowFeverUsed) game.OnFeverTime(1);
  if (!game.nowAuto) {
    game.nowAuto = true;
    game.StartRoutine(game.AutoClicker());
  }
}

void BM_GameFrameFeverAndAutoClickerTenBoxes(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("catbox-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  app::Options options;
  app::LaunchDef def;
  def.assetsDir = app::AssetsDirOf(options);
  def.dataDir = dir.string();
  def.sdkProfile = app::SdkProfileOf(options);
  {
    std::ofstream(dir / "prefs.json") << R"({"FirstJoinGame": 1, "OldVersion_01": 1})";
    // The count table's length is the top level.
    std::ofstream(dir / "Load.json") << BusySave(8);
  }
  headless::HeadlessFrontEnd frontEnd{headless::FrontEndDef{}};
  app::Launch(def);
  app::RunUntilPlaySceneStarted(frontEnd);
  catbox::GameManager& game = *catbox::GameManager::inst;
  const platform::Vec2 middle(platform::Input::screenWidth() * 0.5f,
                              platform::Input::screenHeight() * 0.5f);
  long frame = 0;
  auto step = [&] {
    KeepBusy(game);
    if (++frame % 20 == 0)
      frontEnd.Tap(middle);  // two frames
    else
      frontEnd.RunFrame();
  };
  for (int i = 0; i < 600; ++i) step();
  testing_support::HeapCounter::Begin();
  for (auto _ : state) step();
  const long allocations = testing_support::HeapCounter::End();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  app::EndLaunch();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrameFeverAndAutoClickerTenBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
