// The render benchmark: the desktop renderer drawing a field of boxes with their cats and a steady
// rain of a thousand coins, under the HUD, in a hidden 540 × 960 window, and then the launched game
// at its busiest (ten boxes with all their cats, the top count level, a rewarded fever and the
// auto-clicker kept running, a field tap three times a second). For each scene it reports the CPU
// time of building a frame (reading the render model and batching the UI), of submitting it (the GL
// calls), of waiting for the GL work to finish (glFinish), the whole frame time, the draw calls per
// frame and the heap allocations of the warm frames.
//
// With Mesa's software GL the submission includes the driver's vertex shading and binning, which
// run in the calling thread; the rasterising runs on the driver's own threads and is what glFinish
// waits for. How much of the calling thread's time is the driver's shows under perf:
//   xvfb-run -a perf record -o render.perf build/release/bench/render_bench
//   perf report -i render.perf --comm render_bench --sort dso
//
// Run it in a display server: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/release/bench/render_bench
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/launch.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "game/state/game_manager.h"
#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/camera.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/window.h"
#include "platform/headless/front_end.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/heap_counter.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

GameObject& Part(const char* name, const char* mesh, platform::MaterialRef material, Vec3 at,
                 Vec3 scale, platform::Transform* parent) {
  GameObject& o = GameObject::Create(name, parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.mesh = mesh;
  r.sharedMaterial = std::move(material);
  return o;
}

// A box with two cats (body, head, two ears, two hands, a tail) like the field's models.
void AddBox(int index, const platform::MaterialRef& wood, const platform::MaterialRef& fur) {
  const Vec3 at(static_cast<float>(index % 2) * 1.2f - 0.6f, 0.0f,
                static_cast<float>(index / 2) * 1.1f - 2.0f);
  GameObject& box = Part("Box", "box", wood, at, Vec3(0.8f, 0.3f, 0.8f), nullptr);
  for (int c = 0; c < 2; ++c) {
    GameObject& cat = GameObject::Create("Cat", nullptr);
    cat.transform().SetLocalPosition(at + Vec3(c ? 0.3f : -0.3f, 0.15f, 0.45f));
    platform::Transform* t = &cat.transform();
    Part("Body", "cat_body", fur, Vec3(0.0f, 0.15f, 0.0f), Vec3(0.22f, 0.3f, 0.2f), t);
    Part("Head", "cat_head", fur, Vec3(0.0f, 0.36f, 0.0f), Vec3(0.22f), t);
    Part("EarL", "cat_ear", fur, Vec3(-0.06f, 0.47f, 0.0f), Vec3(0.06f, 0.08f, 0.05f), t);
    Part("EarR", "cat_ear", fur, Vec3(0.06f, 0.47f, 0.0f), Vec3(0.06f, 0.08f, 0.05f), t);
    Part("HandL", "cat_hand", fur, Vec3(-0.12f, 0.2f, -0.1f), Vec3(0.07f), t);
    Part("HandR", "cat_hand", fur, Vec3(0.12f, 0.2f, -0.1f), Vec3(0.07f), t);
    Part("Tail", "cat_tail", fur, Vec3(0.0f, 0.1f, 0.12f), Vec3(0.04f, 0.2f, 0.04f), t);
  }
  (void)box;
}

// A HUD like the game's: bars, buttons with labels, a money text.
void AddHud() {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<platform::UIRect>().sizeDelta = platform::Vec2(1080.0f, 1920.0f);
  for (int i = 0; i < 24; ++i) {
    GameObject& b = GameObject::Create("Button", &canvas.transform());
    auto& rect = b.AddComponent<platform::UIRect>();
    rect.anchoredPosition = platform::Vec2(static_cast<float>(i % 4) * 250.0f - 375.0f,
                                           static_cast<float>(i / 4) * 160.0f - 800.0f);
    rect.sizeDelta = platform::Vec2(230.0f, 140.0f);
    b.AddComponent<platform::Image>().color = platform::Color{0.9f, 0.5f, 0.3f, 1.0f};
    GameObject& label = GameObject::Create("Label", &b.transform());
    label.AddComponent<platform::UIRect>().sizeDelta = platform::Vec2(220.0f, 60.0f);
    label.AddComponent<platform::Text>().text = "$1.25K";
  }
  GameObject& money = GameObject::Create("Money", &canvas.transform());
  money.AddComponent<platform::UIRect>().anchoredPosition = platform::Vec2(0.0f, 850.0f);
  auto& text = money.AddComponent<platform::Text>();
  text.text = "$123.45M";
  text.fontSize = 88.0f;
}

struct Result {
  double buildMedian, buildP99, submitMedian, submitP99, finishMedian, frameMedian, frameP99;
  int drawCalls;
  std::size_t instances;
  double allocationsPerFrame;
};

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Draws 30 unmeasured and 300 measured frames of what the engine holds now, running `step` before
// each.
template <class Step>
Result Measure(desktop::Window& window, desktop::FrameRenderer& renderer, Step step,
               const std::string& screenshot) {
  const desktop::AdvertView adverts;
  int pw = 0, ph = 0;
  window.DrawableSize(pw, ph);
  std::vector<double> build, submit, finish, frame;
  long warmAllocations = 0;
  const int warm = 30, measured = 300;
  for (int f = 0; f < warm + measured; ++f) {
    step(f);
    testing_support::HeapCounter::Begin();
    const auto t0 = Clock::now();
    renderer.Build(pw, ph, adverts);
    const auto t1 = Clock::now();
    renderer.Submit();
    const auto t2 = Clock::now();
    glFinish();
    const auto tf = Clock::now();
    if (f == warm + measured - 1 && !screenshot.empty()) {
      desktop::FrameCapture capture;
      capture.Read(pw, ph);
      std::string error;
      if (!capture.Write(screenshot, error))
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }
    window.Present();
    const auto t3 = Clock::now();
    const long allocations = testing_support::HeapCounter::End();
    if (f < warm) continue;
    warmAllocations += allocations;
    build.push_back(Ms(t1 - t0));
    submit.push_back(Ms(t2 - t1));
    finish.push_back(Ms(tf - t2));
    frame.push_back(Ms(t3 - t0));
  }
  return Result{Percentile(build, 0.5),  Percentile(build, 0.99),
                Percentile(submit, 0.5), Percentile(submit, 0.99),
                Percentile(finish, 0.5), Percentile(frame, 0.5),
                Percentile(frame, 0.99), renderer.drawCalls(),
                renderer.instances(),    static_cast<double>(warmAllocations) / measured};
}

Result Run(desktop::Window& window, const std::string& assets, const std::string& dataDir,
           int boxes, int coins, const std::string& screenshot) {
  platform::EngineDef def;
  def.assetsDir = assets;
  def.dataDir = dataDir;
  platform::Engine::Boot(def);
  platform::EngineBackend::SetScreenSize(1080, 1920);
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.AddComponent<platform::Camera>().fieldOfView = 50.0f;
  cameraObject.transform().SetLocalPosition(Vec3(0.0f, 7.0f, -8.0f));
  cameraObject.transform().SetLocalRotation(platform::EulerDegrees(Vec3(40.0f, 0.0f, 0.0f)));
  GameObject::Create("Light").AddComponent<platform::Light>().direction = Vec3(0.3f, -1.0f, 0.4f);
  const auto wood = platform::MakeMaterial("Wood", platform::Color{0.8f, 0.6f, 0.35f, 1.0f});
  const auto fur = platform::MakeMaterial("Fur", platform::Color{0.95f, 0.7f, 0.3f, 1.0f});
  const auto gold = platform::MakeMaterial("Coin", platform::Color{1.0f, 0.85f, 0.2f, 1.0f});
  for (int b = 0; b < boxes; ++b) AddBox(b, wood, fur);
  std::vector<GameObject*> coinObjects;
  for (int c = 0; c < coins; ++c)
    coinObjects.push_back(
        &Part("Coin", "coin_4", gold, Vec3(0.0f), Vec3(0.15f, 0.03f, 0.15f), nullptr));
  AddHud();
  platform::Engine::RunFrame(1.0 / 60.0);

  desktop::FrameRenderer renderer;
  desktop::FrameRendererDef rdef;
  rdef.assetsDir = assets;
  std::string error;
  if (!renderer.Init(rdef, error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    std::exit(1);
  }
  // The coins fall through the boxes as if the physics moved them.
  const auto fall = [&](int f) {
    for (std::size_t i = 0; i < coinObjects.size(); ++i) {
      const int box = static_cast<int>(i) % boxes;
      const float phase = static_cast<float>((static_cast<int>(i) * 7 + f) % 90) / 90.0f;
      coinObjects[i]->transform().SetLocalPosition(Vec3(
          static_cast<float>(box % 2) * 1.2f - 0.6f + static_cast<float>(i % 5) * 0.08f - 0.16f,
          1.5f - 1.4f * phase,
          static_cast<float>(box / 2) * 1.1f - 2.0f + static_cast<float>(i % 3) * 0.08f - 0.08f));
      coinObjects[i]->transform().SetLocalRotation(
          platform::EulerDegrees(Vec3(phase * 360.0f, 0.0f, 30.0f)));
    }
  };
  const Result r = Measure(window, renderer, fall, screenshot);
  platform::Engine::Shutdown();
  return r;
}

// The launched game at its busiest, its frames run headless and drawn in the window.
Result RunGame(desktop::Window& window, const std::string& dataDir, const std::string& screenshot) {
  std::string cats, zeros = "0,0,0,0,0,0,0,0,0";
  for (int i = 0; i < 10; ++i)
    cats += std::string(i ? "," : "") + R"({"body":0,"color":)" + std::to_string(i % 8) +
            R"(,"effect":0})";
  std::ofstream(dataDir + "/prefs.json") << R"({"FirstJoinGame": 1, "OldVersion_01": 1})";
  std::ofstream(dataDir + "/Load.json")
      << R"({"level":1,"nowStage":9,"unlockCount":9,"money":0,"stageCat":[)" << cats
      << R"(],"upgrade_Income":[20,)" << zeros << R"(],"upgrade_Speed":[10,)" << zeros
      << R"(],"upgrade_Count":[8,8,8,8,8,8,8,8,8,8],"catCount":[2,2,2,2,2,2,2,2,2,2],)"
      << R"("unable_Vibelate":false,"unable_Sound":false})";
  app::Options options;
  app::LaunchDef def;
  def.assetsDir = app::AssetsDirOf(options);
  def.dataDir = dataDir;
  def.sdkProfile = app::SdkProfileOf(options);
  headless::HeadlessFrontEnd frontEnd{headless::FrontEndDef{}};
  app::Launch(def);
  app::RunUntilPlaySceneStarted(frontEnd);
  catbox::GameManager& game = *catbox::GameManager::inst;
  const platform::Vec2 middle(platform::Input::screenWidth() * 0.5f,
                              platform::Input::screenHeight() * 0.5f);
  const auto busy = [&](int f) {
    if (!game.nowFeverUsed) game.OnFeverTime(1);
    if (!game.nowAuto) {
      game.nowAuto = true;
      game.StartRoutine(game.AutoClicker());
    }
    if (f % 20 == 0)
      frontEnd.Tap(middle);
    else
      frontEnd.RunFrame();
  };
  for (int f = 1; f < 600; ++f) busy(f);
  desktop::FrameRenderer renderer;
  desktop::FrameRendererDef rdef;
  rdef.assetsDir = def.assetsDir;
  std::string error;
  if (!renderer.Init(rdef, error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    std::exit(1);
  }
  const Result r = Measure(window, renderer, busy, screenshot);
  app::EndLaunch();
  return r;
}

}  // namespace

// With an argument, the last frame of each scene is written to ARG-<boxes>.png.
int main(int argc, char** argv) {
  desktop::Window window;
  desktop::WindowDef def;
  def.vsync = false;
  def.hidden = true;
  std::string why;
  if (!window.Open(def, why)) {
    std::fprintf(stderr, "render_bench: %s\n", why.c_str());
    return 1;
  }
  const std::string assets = CATBOX_ASSETS_DIR;
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("render_bench_" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(dataDir);
  std::printf("renderer: %s, %s, window %dx%d\n", window.glRenderer().c_str(),
              window.glVersion().c_str(), def.width, def.height);
  std::printf("%-22s %10s %10s %10s %10s %10s %10s %10s %6s %9s %7s\n", "scene", "build p50",
              "build p99", "submit p50", "submit p99", "finish p50", "frame p50", "frame p99",
              "calls", "instances", "allocs");
  struct Scenario {
    const char* name;
    int boxes, coins;
  };
  const Scenario scenarios[] = {{"1 box, 1000 coins", 1, 1000}, {"10 boxes, 1000 coins", 10, 1000}};
  for (const Scenario& s : scenarios) {
    const std::string shot =
        argc > 1 ? std::string(argv[1]) + "-" + std::to_string(s.boxes) + ".png" : std::string();
    const Result r = Run(window, assets, dataDir, s.boxes, s.coins, shot);
    std::printf("%-22s %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %6d %9zu %7.2f\n",
                s.name, r.buildMedian, r.buildP99, r.submitMedian, r.submitP99, r.finishMedian,
                r.frameMedian, r.frameP99, r.drawCalls, r.instances, r.allocationsPerFrame);
  }
  {
    const std::string shot = argc > 1 ? std::string(argv[1]) + "-game.png" : std::string();
    const Result r = RunGame(window, dataDir, shot);
    std::printf("%-22s %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %6d %9zu %7.2f\n",
                "game: 10 boxes, fever", r.buildMedian, r.buildP99, r.submitMedian, r.submitP99,
                r.finishMedian, r.frameMedian, r.frameP99, r.drawCalls, r.instances,
                r.allocationsPerFrame);
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
