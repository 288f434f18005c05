/*
 * Ties the engine's static boot and shutdown to one object's lifetime, with a private data folder
 * that goes with it.
 */
#include "bench_engine.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/scene.h"

namespace bench {

BenchEngine::BenchEngine() {
  std::string pattern = (std::filesystem::temp_directory_path() / "catbox-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then names the created folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  dataDir_ = pattern;
  platform::EngineDef def;
  def.assetsDir = CATBOX_ASSETS_DIR;
  def.dataDir = dataDir_;
  platform::Engine::Boot(def);
  platform::SceneManager::Register("Empty", [] {});
  platform::EngineBackend::LoadSceneNow("Empty");
}

BenchEngine::~BenchEngine() {
  platform::Engine::Shutdown();
  std::error_code ec;
  // Passing ec keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace bench
