#pragma once
// The save file's text form of the player record: one JSON object whose members are the record's
// fields, named and ordered as the record declares them, pretty-printed one member per line.
// Reading fills fields by member name: a missing member keeps the field's default, an unknown
// member is ignored, and a member of the wrong type (or out of its range) makes the whole text
// unusable, so a damaged file is never half-read.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/player_data.h"

namespace catbox {

class SaveFile {
 public:
  /// The file name of the save in the persistent data folder.
  static constexpr const char* kFileName = "Load.json";

  /// Writes the record's text into `out`, replacing its content; `out` keeps its capacity, so
  /// saving after every coin makes no allocations once the buffer has grown.
  static void Serialize(const PlayerData& player, std::string& out);
  /// The record's text.
  static std::string Serialize(const PlayerData& player);
  /// Reads a record from save-file text (trailing whitespace allowed); null with `error` set to
  /// the reason when the text is not valid JSON or a member has the wrong type.
  static std::optional<PlayerData> Parse(std::string_view text, std::string& error);
  /// Reads a record from a parsed JSON object, with the same rules as Parse.
  static std::optional<PlayerData> FromJson(const nlohmann::json& object, std::string& error);
};

}  // namespace catbox
