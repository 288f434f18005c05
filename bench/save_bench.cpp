// One save of the player record, next to the floor of any save: the same bytes written with one
// pwrite into a descriptor that is already open; and the durable checkpoint: what handing a copy
// to its worker costs the main thread, and how long the worker takes to make it durable.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/launch.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "game/state/data_manager.h"
#include "platform/files.h"
#include "platform/headless/front_end.h"

namespace {

// A launched game on a fresh data folder, stopped once the play scene runs.
class LaunchedGame {
 public:
  LaunchedGame() : frontEnd_(headless::FrontEndDef{1.0 / 60.0, false, nullptr}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "catbox-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dataDir_ = pattern;
    app::Options options;
    app::LaunchDef def;
    def.assetsDir = app::AssetsDirOf(options);
    def.dataDir = dataDir_;
    def.sdkProfile = app::SdkProfileOf(options);
    app::Launch(def);
    app::RunUntilPlaySceneStarted(frontEnd_);
  }
  ~LaunchedGame() {
    app::EndLaunch();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  const std::string& dataDir() const { return dataDir_; }

 private:
  headless::HeadlessFrontEnd frontEnd_;
  std::string dataDir_;
};

void BM_SaveData(benchmark::State& state) {
  LaunchedGame game;
  catbox::DataManager& data = *catbox::DataManager::inst;
  for (auto _ : state) {
    // A money change before each save, as a collected coin makes.
    ++data.player.money;
    data.Save_Data();
  }
}
BENCHMARK(BM_SaveData);

std::string SavedText(const LaunchedGame& game) {
  return platform::Files::ReadAllText(platform::Files::Combine(game.dataDir(), "Load.json"))
      .value_or(std::string());
}

void BM_PwriteFloor(benchmark::State& state) {
  LaunchedGame game;
  const std::string text = SavedText(game);
  const std::string path = platform::Files::Combine(game.dataDir(), "floor.json");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot open the floor file");
    return;
  }
  for (auto _ : state) {
    if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      state.SkipWithError("pwrite failed");
      break;
    }
  }
  ::close(fd);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PwriteFloor);

// The main thread's part: the copy handed to the worker, the previous copy already done.
void BM_CheckpointHandOff(benchmark::State& state) {
  LaunchedGame game;
  const std::string text = SavedText(game);
  platform::CheckpointFile checkpoint(platform::Files::Combine(game.dataDir(), "bench.json"));
  for (auto _ : state) {
    checkpoint.Write(text);
    state.PauseTiming();
    checkpoint.Wait();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CheckpointHandOff)->Iterations(200);

// The worker's part: a synced temporary file, the rename and the synced folder.
void BM_CheckpointDurable(benchmark::State& state) {
  LaunchedGame game;
  const std::string text = SavedText(game);
  platform::CheckpointFile checkpoint(platform::Files::Combine(game.dataDir(), "bench.json"));
  for (auto _ : state) {
    checkpoint.Write(text);
    if (!checkpoint.Wait()) {
      state.SkipWithError("the checkpoint failed");
      break;
    }
  }
}
BENCHMARK(BM_CheckpointDurable)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
