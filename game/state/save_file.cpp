/*
 * Turns the player record into JSON text and back. Writing goes straight into a buffer sized from
 * the record's list lengths and then trimmed, with fixed text pieces that carry the commas and
 * indents. Reading parses the text first and then checks each known member for type and range into
 * a fresh record. The first misfit ends the reading with a message in `error` and no record, so a
 * caller does not receive a half-filled one.
 */
#include "game/state/save_file.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace catbox {

namespace {

using nlohmann::json;

// Writes the text into a buffer sized beforehand for the longest text the record can have, so a
// save runs no capacity checks and, once the buffer has grown, allocates nothing.
class Writer {
 public:
  // The writer does not know where the buffer ends. It must start in one of at least LongestText
  // bytes for the same record.
  explicit Writer(char* at) : at_(at) {}
  template <std::size_t N>
  void Text(const char (&text)[N]) {
    // N counts the literal's closing zero byte, which must not get into the file.
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }
  // Eleven characters hold any 32-bit int, so the conversion cannot run out of room and its error
  // code needs no test.
  void Int(int value) { at_ = std::to_chars(at_, at_ + kIntDigits, value).ptr; }
  void Bool(bool value) {
    if (value)
      Text("true");
    else
      Text("false");
  }
  char* at() const { return at_; }

  static constexpr std::size_t kIntDigits = 11;  // "-2147483648"

 private:
  char* at_;
};

// The longest text of a record with these lists.
std::size_t LongestText(const PlayerData& p) {
  // Must stay an upper bound for what Serialize writes: a new member, a longer key or a deeper
  // indent has to be covered here as well, or the writer runs past the buffer.
  const std::size_t ints =
      p.upgrade_Income.size() + p.upgrade_Speed.size() + p.upgrade_Count.size() + p.catCount.size();
  constexpr std::size_t kFixed = 512;   // members, keys and brackets
  constexpr std::size_t kPerInt = 8;    // indent, comma and newline
  // The fixed text of a cat is 20 + 17 + 18 characters before its three numbers and 8 after them.
  // With three numbers of 11 characters that makes 96, within the 128 allowed.
  constexpr std::size_t kPerCat = 128;  // one cat object with its three members
  return kFixed + 4 * Writer::kIntDigits + ints * (Writer::kIntDigits + kPerInt) +
         p.stageCat.size() * kPerCat;
}

// Ends with a comma and a newline in both branches, so another member has to follow. That is why
// the keys written after a list start without a comma, and why a list cannot be the last member.
void IntList(Writer& w, const std::vector<int>& values) {
  if (values.empty()) {
    w.Text("[],\n");
    return;
  }
  w.Text("[\n");
  for (std::size_t i = 0; i < values.size(); ++i) {
    w.Text("    ");
    w.Int(values[i]);
    // JSON allows no comma after the last entry.
    if (i + 1 < values.size())
      w.Text(",\n");
    else
      w.Text("\n");
  }
  w.Text("  ],\n");
}

void Cats(Writer& w, const std::vector<CatType>& cats) {
  if (cats.empty()) {
    w.Text("[],\n");
    return;
  }
  w.Text("[\n");
  for (std::size_t i = 0; i < cats.size(); ++i) {
    w.Text("    {\n      \"body\": ");
    w.Int(static_cast<int>(cats[i].body));
    w.Text(",\n      \"color\": ");
    w.Int(static_cast<int>(cats[i].color));
    w.Text(",\n      \"effect\": ");
    w.Int(static_cast<int>(cats[i].effect));
    if (i + 1 < cats.size())
      w.Text("\n    },\n");
    else
      w.Text("\n    }\n");
  }
  w.Text("  ],\n");
}

// Reading: every helper returns false with `error` naming the member when the value does not fit.

bool ReadInt(const json& value, const std::string& name, int low, int high, int& out,
             std::string& error) {
  // A number written as 1.0 or 1e3 is parsed as floating point and is refused here, even though
  // its value is whole.
  if (!value.is_number_integer()) {
    error = "member " + name + " is not an integer";
    return false;
  }
  std::int64_t number = 0;
  if (value.is_number_unsigned()) {
    const auto big = value.get<std::uint64_t>();
    // An unsigned value can exceed the signed 64-bit range: 18446744073709551615 would turn into
    // -1 and could pass as a valid negative. Anything above `high` becomes `high` + 1 instead,
    // which the range test below refuses.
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
  // A failure further on leaves the entries read so far in `out`; FromJson then discards the whole
  // record.
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A negative level or cat count is read as it stands: loading lowers it to 0 with a warning
    // rather than setting the whole record aside.
    int entry = 0;
    if (!ReadInt(value[i], name + "[" + std::to_string(i) + "]", kIntMin, kIntMax, entry, error))
      return false;
    out.push_back(entry);
  }
  return true;
}

template <class Enum>
bool ReadEnum(const json& cat, const std::string& name, const char* key, int count, Enum& out,
              std::string& error) {
  const auto it = cat.find(key);
  // A missing key is no error: the cat keeps its default of Type1.
  if (it == cat.end()) return true;
  int number = 0;
  // The range 0 to count - 1 ensures that the cast below yields a declared enumerator.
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
    // The counts 3, 8 and 3 are the sizes of the enums and must grow with them, or saved cats of a
    // new type would be refused. The first failure skips the remaining reads, so `error` keeps its
    // message.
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
  // Grown to the upper bound first and cut to the written length at the end. A caller that passes
  // the same string each time keeps its capacity, so later saves of a similar size need no
  // allocation.
  out.resize(LongestText(player));
  Writer w(out.data());
  w.Text("{\n  \"level\": ");
  w.Int(player.level);
  w.Text(",\n  \"nowStage\": ");
  w.Int(player.nowStage);
  w.Text(",\n  \"unlockCount\": ");
  w.Int(player.unlockCount);
  w.Text(",\n  \"money\": ");
  w.Int(player.money);
  w.Text(",\n  \"stageCat\": ");
  Cats(w, player.stageCat);
  w.Text("  \"upgrade_Income\": ");
  IntList(w, player.upgrade_Income);
  w.Text("  \"upgrade_Speed\": ");
  IntList(w, player.upgrade_Speed);
  w.Text("  \"upgrade_Count\": ");
  IntList(w, player.upgrade_Count);
  w.Text("  \"catCount\": ");
  IntList(w, player.catCount);
  w.Text("  \"unable_Vibelate\": ");
  w.Bool(player.unable_Vibelate);
  w.Text(",\n  \"unable_Sound\": ");
  w.Bool(player.unable_Sound);
  w.Text("\n}\n");
  out.resize(static_cast<std::size_t>(w.at() - out.data()));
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
    // parse_error derives from json::exception, so its handler has to stand first to report the
    // byte position.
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
  // Starts from the defaults, so a member absent from the file keeps its initial value, and a key
  // not listed below is ignored.
  PlayerData player;
  for (const auto& [key, value] : object.items()) {
    const std::string name = "\"" + key + "\"";
    bool ok = true;
    if (key == "level") {
      ok = ReadInt(value, name, kIntMin, kIntMax, player.level, error);
    } else if (key == "nowStage") {
      // Stage numbers serve as indices, hence the lower bound of 0, whereas level and money may be
      // negative. Each member is checked alone: whether the lists have an entry for this stage is
      // not tested here.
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
