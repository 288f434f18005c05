#pragma once
// The save file's text form of the player record: one JSON object whose members are the record's
// fields, named and ordered as the record declares them, pretty-printed one member per line.
// Reading fills fields by member name: a missing member keeps the field's default and an unknown
// member is ignored. Read takes each member on its own, so one damaged member costs only itself;
// Parse and FromJson are strict and refuse the whole text for it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  /// What reading a save's text gave.
  struct Reading {
    std::optional<PlayerData> record;  ///< null when the text is not a JSON object
    std::string error;                 ///< why there is no record
    /// Each member, list entry or cat field that could not be read as it stands, with what it
    /// reads as: "\"money\" is not an integer (0)". A value of the wrong type reads as its
    /// default; an integer past its range, as the nearest end of the range.
    std::vector<std::string> repairs;
  };

  /// Reads a record from save-file text (trailing whitespace allowed), each member on its own.
  static Reading Read(std::string_view text);
  /// Reads a record from save-file text; null with `error` set to the reason when the text is
  /// not valid JSON or any member could not be read as it stands.
  static std::optional<PlayerData> Parse(std::string_view text, std::string& error);
  /// Reads a record from a parsed JSON object, with the same rules as Parse.
  static std::optional<PlayerData> FromJson(const nlohmann::json& object, std::string& error);

  /// Lowers what play cannot reach: the four per-stage lists and `stageCat` are cut to `stages`
  /// entries and each count level to `countLevels`, the level past the count price table's end.
  /// Returns one clause per change ("upgrade_Count[0] 9 to 8"), none when nothing changed.
  /// A record so bounded, for the authored stage count, writes well within Files::kRecordLimit.
  static std::vector<std::string> Bound(PlayerData& player, int stages, int countLevels);
};

}  // namespace catbox
