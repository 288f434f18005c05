#include "app/assembly/play_scene.h"

#include "app/assembly/economy_assembly.h"
#include "app/assembly/field_assembly.h"
#include "app/assembly/field_parts.h"
#include "app/assembly/hud_assembly.h"
#include "app/assembly/runtime_assembly.h"
#include "app/assembly/state_assembly.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace app {

namespace {
constexpr const char* kPhysicsFile = "scenes/onPlay/physics.json";
}  // namespace

PlaySceneData LoadPlaySceneData() {
  auto load = [](const char* file) { return platform::Resources::LoadAssetJson(file); };
  return PlaySceneData{load("scenes/onPlay/field.json"), load("scenes/onPlay/runtime.json"),
                       load("scenes/onPlay/hud.json"), load("scenes/onPlay/state.json"),
                       load("scenes/onPlay/economy.json")};
}

void AssemblePlayScene(const PlaySceneData& data) {
  platform::Physics::Configure(platform::Physics::LoadSettings(kPhysicsFile));
  platform::SceneBuildScope scope;
  RegisterEconomyParts();
  RegisterFieldParts();
  PrepareField(data.field);
  AssembleRuntime(data.runtime);
  AssembleHud(data.hud);
  catbox::GameManager& game = AssembleState(data.state);
  AssembleEconomy(data.economy);
  AssembleField(data.field, game);
}

}  // namespace app
