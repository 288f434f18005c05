#include "game/state/save_file.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace catbox {

namespace {

using nlohmann::json;

void AppendInt(std::string& out, int value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void AppendKey(std::string& out, int indent, const char* key) {
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '"';
  out += key;
  out += "\": ";
}

void AppendIntMember(std::string& out, const char* key, int value) {
  AppendKey(out, 2, key);
  AppendInt(out, value);
  out += ",\n";
}

void AppendIntList(std::string& out, const char* key, const std::vector<int>& values) {
  AppendKey(out, 2, key);
  if (values.empty()) {
    out += "[],\n";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out += "    ";
    AppendInt(out, values[i]);
    out += i + 1 < values.size() ? ",\n" : "\n";
  }
  out += "  ],\n";
}

void AppendCats(std::string& out, const std::vector<CatType>& cats) {
  AppendKey(out, 2, "stageCat");
  if (cats.empty()) {
    out += "[],\n";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < cats.size(); ++i) {
    out += "    {\n";
    AppendKey(out, 6, "body");
    AppendInt(out, static_cast<int>(cats[i].body));
    out += ",\n";
    AppendKey(out, 6, "color");
    AppendInt(out, static_cast<int>(cats[i].color));
    out += ",\n";
    AppendKey(out, 6, "effect");
    AppendInt(out, static_cast<int>(cats[i].effect));
    out += "\n    }";
    out += i + 1 < cats.size() ? ",\n" : "\n";
  }
  out += "  ],\n";
}

// Reading: every helper returns false with `error` naming the member when the value does not fit.

bool ReadInt(const json& value, const std::string& name, int low, int high, int& out,
             std::string& error) {
  if (!value.is_number_integer()) {
    error = "member " + name + " is not an integer";
    return false;
  }
  std::int64_t number = 0;
  if (value.is_number_unsigned()) {
    const auto big = value.get<std::uint64_t>();
    number = big > static_cast<std::uint64_t>(high) ? std::int64_t{high} + 1
                                                    : static_cast<std::int64_t>(big);
  } else {
    number = value.get<std::int64_t>();
  }
  if (number < low || number > high) {
    error = "member " + name + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  out = static_cast<int>(number);
  return true;
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

bool ReadIntList(const json& value, const std::string& name, std::vector<int>& out,
                 std::string& error) {
  if (!value.is_array()) {
    error = "member " + name + " is not an array";
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Levels and cat counts index price tables, so a negative entry is as unusable as a string.
    int entry = 0;
    if (!ReadInt(value[i], name + "[" + std::to_string(i) + "]", 0, kIntMax, entry, error))
      return false;
    out.push_back(entry);
  }
  return true;
}

template <class Enum>
bool ReadEnum(const json& cat, const std::string& name, const char* key, int count, Enum& out,
              std::string& error) {
  const auto it = cat.find(key);
  if (it == cat.end()) return true;
  int number = 0;
  if (!ReadInt(*it, name + "." + key, 0, count - 1, number, error)) return false;
  out = static_cast<Enum>(number);
  return true;
}

bool ReadCats(const json& value, std::vector<CatType>& out, std::string& error) {
  if (!value.is_array()) {
    error = "member \"stageCat\" is not an array";
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string name = "\"stageCat\"[" + std::to_string(i) + "]";
    const json& entry = value[i];
    if (!entry.is_object()) {
      error = "member " + name + " is not an object";
      return false;
    }
    CatType cat;
    if (!ReadEnum(entry, name, "body", 3, cat.body, error) ||
        !ReadEnum(entry, name, "color", 8, cat.color, error) ||
        !ReadEnum(entry, name, "effect", 3, cat.effect, error))
      return false;
    out.push_back(cat);
  }
  return true;
}

bool ReadBool(const json& value, const std::string& name, bool& out, std::string& error) {
  if (!value.is_boolean()) {
    error = "member " + name + " is not true or false";
    return false;
  }
  out = value.get<bool>();
  return true;
}

}  // namespace

void SaveFile::Serialize(const PlayerData& player, std::string& out) {
  out.clear();
  out += "{\n";
  AppendIntMember(out, "level", player.level);
  AppendIntMember(out, "nowStage", player.nowStage);
  AppendIntMember(out, "unlockCount", player.unlockCount);
  AppendIntMember(out, "money", player.money);
  AppendCats(out, player.stageCat);
  AppendIntList(out, "upgrade_Income", player.upgrade_Income);
  AppendIntList(out, "upgrade_Speed", player.upgrade_Speed);
  AppendIntList(out, "upgrade_Count", player.upgrade_Count);
  AppendIntList(out, "catCount", player.catCount);
  AppendKey(out, 2, "unable_Vibelate");
  out += player.unable_Vibelate ? "true,\n" : "false,\n";
  AppendKey(out, 2, "unable_Sound");
  out += player.unable_Sound ? "true\n" : "false\n";
  out += "}\n";
}

std::string SaveFile::Serialize(const PlayerData& player) {
  std::string out;
  Serialize(player, out);
  return out;
}

std::optional<PlayerData> SaveFile::Parse(std::string_view text, std::string& error) {
  json parsed;
  try {
    parsed = json::parse(text);
  } catch (const json::parse_error& e) {
    error = "it is not valid JSON (at byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  } catch (const json::exception&) {
    error = "it holds a number out of range";  // such as 1E777
    return std::nullopt;
  }
  return FromJson(parsed, error);
}

std::optional<PlayerData> SaveFile::FromJson(const json& object, std::string& error) {
  if (!object.is_object()) {
    error = "it is not a JSON object";
    return std::nullopt;
  }
  PlayerData player;
  for (const auto& [key, value] : object.items()) {
    const std::string name = "\"" + key + "\"";
    bool ok = true;
    if (key == "level") {
      ok = ReadInt(value, name, kIntMin, kIntMax, player.level, error);
    } else if (key == "nowStage") {
      ok = ReadInt(value, name, 0, kIntMax, player.nowStage, error);
    } else if (key == "unlockCount") {
      ok = ReadInt(value, name, 0, kIntMax, player.unlockCount, error);
    } else if (key == "money") {
      ok = ReadInt(value, name, kIntMin, kIntMax, player.money, error);
    } else if (key == "stageCat") {
      ok = ReadCats(value, player.stageCat, error);
    } else if (key == "upgrade_Income") {
      ok = ReadIntList(value, name, player.upgrade_Income, error);
    } else if (key == "upgrade_Speed") {
      ok = ReadIntList(value, name, player.upgrade_Speed, error);
    } else if (key == "upgrade_Count") {
      ok = ReadIntList(value, name, player.upgrade_Count, error);
    } else if (key == "catCount") {
      ok = ReadIntList(value, name, player.catCount, error);
    } else if (key == "unable_Vibelate") {
      ok = ReadBool(value, name, player.unable_Vibelate, error);
    } else if (key == "unable_Sound") {
      ok = ReadBool(value, name, player.unable_Sound, error);
    }
    if (!ok) return std::nullopt;
  }
  return player;
}

}  // namespace catbox
