// The authored-data readers of resources: any text in a resource file loads as the services
// settings or a stage table, as none (another asset type), or ends in one configuration error;
// no other exception leaves the readers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/state/stage_data_table.h"
#include "platform/config_error.h"
#include "platform/resources.h"
#include "services/core/zelkit_settings.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const std::string& AssetsFolder() {
  // Never freed: the exit handler that removes the folder runs after static destructors.
  static const std::string* folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "catbox-resource-fuzz-XXXXXX").string();
    catbox_fuzz::Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    std::filesystem::create_directories(pattern + "/resources");
    std::atexit([] { std::filesystem::remove_all(AssetsFolder()); });
    return new std::string(pattern);
  }();
  return *folder;
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = AssetsFolder();
  Write(folder + "/resources/Fuzz.json", data, size);
  platform::Resources::SetRoot(folder);
  try {
    // Each load reads the file afresh and checks its "type" against the asset's.
    if (auto settings = platform::Resources::Load<Orvane::ZelkitSettings>("Fuzz"))
      catbox_fuzz::Check(settings->name == "Fuzz", "a loaded asset is named after its file");
    platform::Resources::ClearCache();
    static_cast<void>(platform::Resources::Load<catbox::StageDataTable>("Fuzz"));
  } catch (const platform::ConfigError&) {
    // Malformed JSON: the one error a resource load may end in.
  }
  return 0;
}
