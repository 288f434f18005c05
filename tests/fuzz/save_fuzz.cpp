// The save reader: any text yields a record or a reason, and a record it accepts writes back to a
// text it reads again as the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/save_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using catbox_fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<catbox::PlayerData> record = catbox::SaveFile::Parse(text, error);
  if (!record) {
    Check(!error.empty(), "a refused save has a reason");
    return 0;
  }
  const std::string written = catbox::SaveFile::Serialize(*record);
  std::string again;
  const std::optional<catbox::PlayerData> reread = catbox::SaveFile::Parse(written, again);
  Check(reread.has_value(), "a written save is read again");
  Check(catbox::SaveFile::Serialize(*reread) == written, "a reread save writes the same text");
  return 0;
}
