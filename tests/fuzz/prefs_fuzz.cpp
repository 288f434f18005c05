// The preferences reader: any "prefs.json" opens as a store of integers or is set aside, never
// an exception; a store it accepts, written back after a change, opens again with the same
// values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/prefs.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// One folder for the whole run, emptied before each input.
const std::string& Folder() {
  // Never freed: the exit handler that removes the folder runs after static destructors.
  static const std::string* folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "catbox-prefs-fuzz-XXXXXX").string();
    catbox_fuzz::Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return new std::string(pattern);
  }();
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using catbox_fuzz::Check;
  using platform::PlayerPrefs;
  const std::string& folder = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::remove_all(entry.path());
  const std::string path = folder + "/prefs.json";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  PlayerPrefs::Open(folder);
  std::map<std::string, int, std::less<>> values = PlayerPrefs::All();
  if (!std::filesystem::exists(path)) {
    // Set aside: the store starts empty and the unreadable text is kept.
    Check(values.empty(), "a store set aside starts empty");
    PlayerPrefs::Close();
    return 0;
  }
  // A change writes the whole store back; it must open again as what was written.
  values["FuzzWrite"] = PlayerPrefs::GetInt("FuzzWrite") == 1 ? 2 : 1;
  PlayerPrefs::SetInt("FuzzWrite", values["FuzzWrite"]);
  PlayerPrefs::Open(folder);
  Check(std::filesystem::exists(path), "a written store is not set aside");
  Check(PlayerPrefs::All() == values, "a written store opens with the same values");
  PlayerPrefs::Close();
  return 0;
}
