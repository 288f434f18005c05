/*
 * Assembles the play scene from JSON loaded beforehand, running one step per file in a fixed order
 * and putting the file's name in front of a step's ConfigError. Field preparation runs before the
 * runtime, HUD, state and economy steps, while the field itself comes last because it needs the
 * game manager that the state step returns.
 */
#include "app/assembly/play_scene.h"

#include "app/assembly/economy_assembly.h"
#include "app/assembly/field_assembly.h"
#include "app/assembly/field_parts.h"
#include "app/assembly/hud_assembly.h"
#include "app/assembly/runtime_assembly.h"
#include "app/assembly/state_assembly.h"
#include "platform/config_error.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace app {

namespace {

constexpr const char* kPhysicsFile = "scenes/onPlay/physics.json";
constexpr const char* kFieldFile = "scenes/onPlay/field.json";
constexpr const char* kRuntimeFile = "scenes/onPlay/runtime.json";
constexpr const char* kHudFile = "scenes/onPlay/hud.json";
constexpr const char* kStateFile = "scenes/onPlay/state.json";
constexpr const char* kEconomyFile = "scenes/onPlay/economy.json";

// Runs the assembly step of one file; a configuration error it raises names that file first.
template <class Step>
auto FromFile(const char* file, Step&& step) {
  try {
    return step();
  } catch (const platform::ConfigError& e) {
    throw platform::ConfigError(std::string(file) + ": " + e.what());
  }
}

}  // namespace

PlaySceneData LoadPlaySceneData() {
  auto load = [](const char* file) { return platform::Resources::LoadAssetJson(file); };
  return PlaySceneData{load(kFieldFile), load(kRuntimeFile), load(kHudFile), load(kStateFile),
                       load(kEconomyFile)};
}

void AssemblePlayScene(const PlaySceneData& data) {
  // Comes before the object trees because nodes look up their layer names through Physics while
  // they are built.
  platform::Physics::Configure(platform::Physics::LoadSettings(kPhysicsFile));
  platform::SceneBuildScope scope;
  // Registered ahead of the first tree, since BuildObject fails on a part name it does not know.
  RegisterEconomyParts();
  RegisterFieldParts();
  FromFile(kFieldFile, [&] { PrepareField(data.field); });
  FromFile(kRuntimeFile, [&] { AssembleRuntime(data.runtime); });
  FromFile(kHudFile, [&] { AssembleHud(data.hud); });
  // FromFile returns by plain auto, which drops references, so the step hands back an address to
  // avoid copying the GameManager.
  catbox::GameManager& game = *FromFile(kStateFile, [&] { return &AssembleState(data.state); });
  FromFile(kEconomyFile, [&] { AssembleEconomy(data.economy); });
  FromFile(kFieldFile, [&] { AssembleField(data.field, game); });
}

}  // namespace app
