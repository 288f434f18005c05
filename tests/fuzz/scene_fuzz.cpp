// The authored-data readers of the scenes: the first byte picks the play scene's runtime, HUD or
// state description (the state built over the shipped HUD, whose paths it names) or the splash
// scene, the rest is its JSON text. Any text builds the objects or ends in one configuration
// error; no other exception leaves the readers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/assembly/hud_assembly.h"
#include "app/assembly/runtime_assembly.h"
#include "app/assembly/state_assembly.h"
#include "app/splash_scene.h"
#include "platform/backend/engine.h"
#include "platform/config_error.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const std::string& DataFolder() {
  // Never freed: the exit handler that removes the folder runs after static destructors.
  static const std::string* folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "catbox-scene-fuzz-XXXXXX").string();
    catbox_fuzz::Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    std::atexit([] { std::filesystem::remove_all(DataFolder()); });
    return new std::string(pattern);
  }();
  return *folder;
}

// The shipped HUD the state descriptions are built over, read once: each boot empties the
// resource cache, and parsing it again for every input cost more than the input itself.
const nlohmann::json& ShippedHud() {
  // Never freed, as the folder name above.
  static const nlohmann::json* hud =
      new nlohmann::json(platform::Resources::LoadAssetJson("scenes/onPlay/hud.json"));
  return *hud;
}

void Build(std::uint8_t which, const nlohmann::json& data) {
  platform::SceneBuildScope scope;
  switch (which % 4) {
    case 0:
      app::AssembleRuntime(data);
      break;
    case 1:
      app::AssembleHud(data);
      break;
    case 2:
      app::AssembleHud(ShippedHud());
      app::AssembleState(data);
      break;
    default:
      app::AssembleSplash(data);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const nlohmann::json parsed = nlohmann::json::parse(data + 1, data + size, nullptr, false);
  if (parsed.is_discarded()) return 0;
  std::filesystem::remove_all(DataFolder());
  std::filesystem::create_directories(DataFolder());
  platform::EngineDef def;
  def.assetsDir = CATBOX_ASSETS_DIR;
  def.dataDir = DataFolder();
  platform::Engine::Boot(def);
  try {
    Build(data[0], parsed);
  } catch (const platform::ConfigError&) {
    // The one error a reader may end in.
  }
  platform::Engine::Shutdown();
  return 0;
}
