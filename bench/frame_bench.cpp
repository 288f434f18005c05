// The cost of one frame: empty, with 1,000 routines looping on a shared wait or on the next
// frame, with 1,000 looping tweens, and with both.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_engine.h"
#include "platform/backend/engine.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCount = 1000;

platform::Routine LoopOnNextFrame() {
  for (;;) co_await platform::NextFrame{};
}

platform::Routine LoopOnSharedWait(const platform::WaitForSeconds& wait) {
  for (;;) co_await wait;
}

void BM_EmptyFrame(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) platform::Engine::RunFrame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithRoutinesOnNextFrame(benchmark::State& state) {
  bench::BenchEngine engine;
  for (int i = 0; i < kCount; ++i) platform::Routines::Start(LoopOnNextFrame());
  for (auto _ : state) platform::Engine::RunFrame(kFrame);
}
BENCHMARK(BM_FrameWithRoutinesOnNextFrame);

void BM_FrameWithRoutinesOnSharedWait(benchmark::State& state) {
  bench::BenchEngine engine;
  // A tenth of a second: every routine resumes every sixth frame, as the game's shared waits do.
  const platform::WaitForSeconds wait{0.1f};
  for (int i = 0; i < kCount; ++i) platform::Routines::Start(LoopOnSharedWait(wait));
  for (auto _ : state) platform::Engine::RunFrame(kFrame);
}
BENCHMARK(BM_FrameWithRoutinesOnSharedWait);

void BM_FrameWithTweens(benchmark::State& state) {
  bench::BenchEngine engine;
  std::vector<float> values(kCount, 0.0f);
  for (float& v : values)
    platform::Tweens::Value(&v, 0.0f, 1.0f, 1.0f, [&v](float x) { v = x; }).SetLoops(-1);
  for (auto _ : state) platform::Engine::RunFrame(kFrame);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FrameWithTweens);

// Both loads at once, as in busy play: 1,000 routines waiting a frame and 1,000 looping tweens.
void BM_FrameWithRoutinesAndTweens(benchmark::State& state) {
  bench::BenchEngine engine;
  for (int i = 0; i < kCount; ++i) platform::Routines::Start(LoopOnNextFrame());
  std::vector<float> values(kCount, 0.0f);
  for (float& v : values)
    platform::Tweens::Value(&v, 0.0f, 1.0f, 1.0f, [&v](float x) { v = x; }).SetLoops(-1);
  for (auto _ : state) platform::Engine::RunFrame(kFrame);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FrameWithRoutinesAndTweens);

}  // namespace
