// The save reader: any text yields a record or a reason; a record it accepts, cut to what play
// reaches, writes back to a text within the reader's size limit that it reads again, member for
// member, as the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/save_file.h"
#include "platform/files.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// A play field of the shipped size: ten stages, eight count levels on sale.
constexpr int kStages = 10;
constexpr int kCountLevels = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using catbox_fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  catbox::SaveFile::Reading reading = catbox::SaveFile::Read(text);
  if (!reading.record) {
    Check(!reading.error.empty(), "a refused save has a reason");
    return 0;
  }
  Check(reading.repairs.empty() == reading.error.empty(), "a repaired member is named");
  std::string strictError;
  Check(catbox::SaveFile::Parse(text, strictError).has_value() == reading.repairs.empty(),
        "the strict reader refuses exactly the repaired texts");
  catbox::PlayerData& record = *reading.record;
  catbox::SaveFile::Bound(record, kStages, kCountLevels);
  Check(catbox::SaveFile::Bound(record, kStages, kCountLevels).empty(), "bounding is done once");
  const std::string written = catbox::SaveFile::Serialize(record);
  Check(written.size() <= platform::Files::kRecordLimit, "a written save is within the read limit");
  const catbox::SaveFile::Reading reread = catbox::SaveFile::Read(written);
  Check(reread.record.has_value() && reread.repairs.empty(), "a written save is read again whole");
  Check(*reread.record == record, "a written save reads as the same record");
  Check(catbox::SaveFile::Serialize(*reread.record) == written,
        "a reread save writes the same text");
  return 0;
}
