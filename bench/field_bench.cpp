// The whole game's frame on the authored field under steady tapping: 8 taps a second for 60 game
// seconds with 1 and with 10 boxes, at count level 0 and at the top count level. Each case
// reports the median and 99th-percentile frame (logic, physics, animation and crowd together),
// the coins alive on average and at most, and the p99 frame as a share of the 16.7 ms budget.
// Beside the wall-clock frame it reports the frame's CPU time on the game's thread, which time
// spent waiting for a core on a busy machine does not inflate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/launch.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "game/field/clicker_main_manager.h"
#include "platform/backend/engine_backend.h"
#include "platform/headless/front_end.h"
#include "platform/input.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "catbox-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

int TopCountLevel() {
  std::ifstream in(std::string(CATBOX_ASSETS_DIR) + "/scenes/onPlay/state.json");
  return static_cast<int>(nlohmann::json::parse(in)["dataManager"]["base_Count"].size());
}

// A returning player with `boxes` boxes, every extra cat and the count level `count`.
void WriteSave(const std::string& dir, int boxes, int count) {
  nlohmann::json save = {{"level", 1}, {"nowStage", 0}, {"unlockCount", boxes - 1}, {"money", 0}};
  save["stageCat"] = nlohmann::json::array();
  for (int i = 0; i < boxes; ++i)
    save["stageCat"].push_back({{"body", 0}, {"color", i % 8}, {"effect", 0}});
  save["upgrade_Income"] = std::vector<int>(10, 0);
  save["upgrade_Speed"] = std::vector<int>(10, 0);
  save["upgrade_Count"] = std::vector<int>(10, count);
  save["catCount"] = std::vector<int>(10, 2);
  save["unable_Vibelate"] = false;
  save["unable_Sound"] = false;
  std::ofstream(dir + "/Load.json") << save.dump();
  std::ofstream(dir + "/prefs.json") << R"({"FirstJoinGame": 1, "OldVersion_01": 1})";
}

void BM_FieldUnderSteadyTapping(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  const int count = state.range(1) < 0 ? TopCountLevel() : static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = TempFolder();
    WriteSave(dir, boxes, count);
    headless::HeadlessFrontEnd frontEnd{headless::FrontEndDef{}};
    app::Options options;
    app::LaunchDef def;
    def.assetsDir = app::AssetsDirOf(options);
    def.dataDir = dir;
    def.sdkProfile = app::SdkProfileOf(options);
    app::Launch(def);
    app::RunUntilPlaySceneStarted(frontEnd);
    const platform::Vec2 middle(platform::Input::screenWidth() * 0.5f,
                                platform::Input::screenHeight() * 0.5f);
    const int frames = 60 * 60;
    std::vector<double> ms, cpu;
    ms.reserve(frames);
    cpu.reserve(frames);
    double aliveSum = 0;
    std::size_t aliveMax = 0;
    int taps = 0;
    for (int f = 0; f < frames; ++f) {
      // Eight presses a second, each released in the next frame.
      const bool press = f * 8 / 60 >= taps;
      if (press) ++taps;
      platform::EngineBackend::InjectPointer(press, middle);
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMs();
      frontEnd.RunFrame();
      cpu.push_back(ThreadCpuMs() - cpuStart);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      const std::size_t alive = catbox::ClickerMainManager::inst->liveCoins().size();
      aliveSum += static_cast<double>(alive);
      aliveMax = std::max(aliveMax, alive);
    }
    app::EndLaunch();
    std::filesystem::remove_all(dir);
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[ms.size() * 99 / 100];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_p99_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["coins_mean"] = aliveSum / frames;
    state.counters["coins_max"] = static_cast<double>(aliveMax);
    state.counters["p99_budget_pct"] = 100.0 * p99 / kBudgetMs;
    state.ResumeTiming();
  }
}
// (boxes, count level; -1 = the top level)
BENCHMARK(BM_FieldUnderSteadyTapping)
    ->ArgNames({"boxes", "count"})
    ->Args({1, 0})
    ->Args({1, -1})
    ->Args({10, 0})
    ->Args({10, -1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
