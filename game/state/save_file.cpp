/*
 * Converts the player record to JSON text and back. Writing fills a buffer sized beforehand from
 * an upper bound and then trims it, so the bound and the text pieces must change together. Reading
 * parses the text, then visits the members one at a time, replacing what cannot be used and noting
 * it. The strict entry points take the same path and refuse a result that carries notes. Bounding
 * is a separate step for a record already in memory, working with limits the caller gives.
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
  // `at` must have room for the whole text about to be written, as nothing here checks for the
  // end; Serialize provides LongestText bytes.
  explicit Writer(char* at) : at_(at) {}
  // N includes the literal's closing zero, which must not land in the file, so N - 1 bytes are
  // copied: "[],\n" moves the cursor by 4.
  template <std::size_t N>
  void Text(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }
  // Eleven characters hold any 32-bit int, so the conversion cannot run out of room and its error
  // code is not looked at. The returned pointer is one past the last digit, where the next piece
  // goes.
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
  // The four lists of plain ints share one allowance per entry; cats are counted apart because
  // each takes several lines.
  const std::size_t ints =
      p.upgrade_Income.size() + p.upgrade_Speed.size() + p.upgrade_Count.size() + p.catCount.size();
  constexpr std::size_t kFixed = 512;   // members, keys and brackets
  // An entry uses 4 spaces and at most 2 characters of comma and newline, 6 of these 8.
  constexpr std::size_t kPerInt = 8;    // indent, comma and newline
  // A cat whose three numbers are 11 characters long takes 96 bytes. A further cat member must
  // still fit in here.
  constexpr std::size_t kPerCat = 128;  // one cat object with its three members
  // The 4 stands for level, nowStage, unlockCount and money. With one entry in each int list and
  // one cat this gives 512 + 44 + 4 * 19 + 128 = 760 bytes.
  return kFixed + 4 * Writer::kIntDigits + ints * (Writer::kIntDigits + kPerInt) +
         p.stageCat.size() * kPerCat;
}

// Writes a member's value after its key. Both exits end with a comma, so another member has to
// follow the list. {3, 5} becomes "[", "    3,", "    5" and "  ]," on four lines.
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

// Has the same shape and the same closing comma as IntList. Enum values go out as their numbers,
// which Reader::Enum turns back.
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

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Reads members one by one. A value that cannot be read as it stands is replaced (the wrong type
// by its default, an integer past its range by the nearest end of it) and noted; the notes stop
// at a few, since a damaged list can hold a million bad entries and the warning is one line.
class Reader {
 public:
  static constexpr std::size_t kNotesKept = 8;

  // Gives `value` if it lies within `low` to `high`, else the nearer end, or `fallback` if it is
  // no integer. 2.0 counts as no integer, because the parser stores it as a float. `high` must not
  // be negative, since it is compared as unsigned below.
  int Int(const json& value, const std::string& name, int low, int high, int fallback) {
    if (!value.is_number_integer()) {
      Note(name, "is not an integer", fallback);
      return fallback;
    }
    // Large unsigned numbers are caught before the conversion to a signed type.
    // 18446744073709551615 would otherwise turn into -1 and pass as an ordinary value.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
      Note(name, "is above " + std::to_string(high), high);
      return high;
    }
    const std::int64_t number = value.is_number_unsigned()
                                    ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                    : value.get<std::int64_t>();
    if (number < low) {
      Note(name, "is below " + std::to_string(low), low);
      return low;
    }
    // Reached with a signed number, which a json value built in code can hold even when it is
    // positive.
    if (number > high) {
      Note(name, "is above " + std::to_string(high), high);
      return high;
    }
    return static_cast<int>(number);
  }

  void IntList(const json& value, const std::string& name, std::vector<int>& out) {
    out.clear();
    if (!value.is_array()) {
      Note(name, "is not an array", "[]");
      return;
    }
    out.reserve(value.size());
    // A negative level or cat count is read as it stands: loading lowers it to 0 with a warning.
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& entry = value[i];
      // Entries that fit skip Int, so the name string is built just for those that need a note.
      out.push_back(Fits(entry) ? static_cast<int>(entry.get<std::int64_t>())
                                : Int(entry, Entry(name, i), kIntMin, kIntMax, 0));
    }
  }

  // A damaged entry still adds a cat with default fields, so the cats after it keep their index.
  void Cats(const json& value, std::vector<CatType>& out) {
    out.clear();
    const std::string name = "\"stageCat\"";
    if (!value.is_array()) {
      Note(name, "is not an array", "[]");
      return;
    }
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& entry = value[i];
      CatType cat;
      if (!entry.is_object()) {
        Note(Entry(name, i), "is not an object", "{}");
      } else {
        // The number is the count of accepted values, starting at 0: body and effect take 0 to 2,
        // color 0 to 7. It has to follow the enum when that grows, or saved cats of the new kind
        // are refused.
        Enum(entry, i, "body", 3, cat.body);
        Enum(entry, i, "color", 8, cat.color);
        Enum(entry, i, "effect", 3, cat.effect);
      }
      out.push_back(cat);
    }
  }

  bool Bool(const json& value, const std::string& name) {
    if (value.is_boolean()) return value.get<bool>();
    Note(name, "is not true or false", "false");
    return false;
  }

  std::vector<std::string> notes;
  std::string first;  // the first value that could not be read as it stands, without the repair
  std::size_t more = 0;

 private:
  // The unsigned case comes first because is_number_integer is true for unsigned numbers too, and
  // their upper half does not fit the signed read below.
  static bool Fits(const json& v) {
    if (v.is_number_unsigned())
      return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kIntMax);
    if (!v.is_number_integer()) return false;
    const std::int64_t n = v.get<std::int64_t>();
    return n >= kIntMin && n <= kIntMax;
  }

  static std::string Entry(const std::string& name, std::size_t i) {
    return name + "[" + std::to_string(i) + "]";
  }

  // Assigns `out` only once the checks have passed, so a missing or bad value leaves what the new
  // CatType holds. A missing key makes no note.
  template <class E>
  void Enum(const json& cat, std::size_t i, const char* key, int count, E& out) {
    const auto it = cat.find(key);
    if (it == cat.end()) return;
    const std::string name = Entry("\"stageCat\"", i) + "." + key;
    if (!it->is_number_integer()) {
      Note(name, "is not an integer", 0);
      return;
    }
    // Compared in the number's own signedness, so a huge unsigned value cannot wrap into the
    // range.
    const bool inRange = it->is_number_unsigned()
                             ? it->get<std::uint64_t>() < static_cast<std::uint64_t>(count)
                             : it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < count;
    if (!inRange) {
      Note(name, "is outside 0 to " + std::to_string(count - 1), 0);
      return;
    }
    out = static_cast<E>(it->get<int>());
  }

  void Note(const std::string& name, const std::string& problem, int readsAs) {
    Note(name, problem, std::to_string(readsAs));
  }
  // With ten bad values, eight are kept as text and `more` ends at 2, which ReadObject reports as
  // "and 2 more". `first` is set before the limit is looked at and has no "(read as ...)" part.
  void Note(const std::string& name, const std::string& problem, const std::string& readsAs) {
    if (first.empty()) first = "member " + name + " " + problem;
    if (notes.size() == kNotesKept) {
      ++more;
      return;
    }
    notes.push_back(name + " " + problem + " (read as " + readsAs + ")");
  }
};

// Starts from a default record and overwrites the members it finds, so their order in the file
// does not matter.
SaveFile::Reading ReadObject(const json& object) {
  SaveFile::Reading out;
  if (!object.is_object()) {
    out.error = "it is not a JSON object";
    return out;
  }
  PlayerData player;
  Reader r;
  for (const auto& [key, value] : object.items()) {
    const std::string name = "\"" + key + "\"";
    if (key == "level") {
      // Level and money accept the full int range, while nowStage and unlockCount are raised to 0
      // if negative.
      player.level = r.Int(value, name, kIntMin, kIntMax, PlayerData{}.level);
    } else if (key == "nowStage") {
      player.nowStage = r.Int(value, name, 0, kIntMax, 0);
    } else if (key == "unlockCount") {
      player.unlockCount = r.Int(value, name, 0, kIntMax, 0);
    } else if (key == "money") {
      player.money = r.Int(value, name, kIntMin, kIntMax, 0);
    } else if (key == "stageCat") {
      r.Cats(value, player.stageCat);
    } else if (key == "upgrade_Income") {
      r.IntList(value, name, player.upgrade_Income);
    } else if (key == "upgrade_Speed") {
      r.IntList(value, name, player.upgrade_Speed);
    } else if (key == "upgrade_Count") {
      r.IntList(value, name, player.upgrade_Count);
    } else if (key == "catCount") {
      r.IntList(value, name, player.catCount);
    } else if (key == "unable_Vibelate") {
      player.unable_Vibelate = r.Bool(value, name);
    } else if (key == "unable_Sound") {
      player.unable_Sound = r.Bool(value, name);
    }
  }
  out.record = std::move(player);
  out.repairs = std::move(r.notes);
  if (r.more > 0) out.repairs.push_back("and " + std::to_string(r.more) + " more");
  // Set beside a usable record too, because Strict takes its reason from here. Whether reading
  // worked is told by `record`, not by an empty error.
  out.error = std::move(r.first);
  return out;
}

// Turns a lenient reading into all or nothing. For {"money": "x"} Read gives a record with money 0
// and one repair; Parse gives null and: member "money" is not an integer.
std::optional<PlayerData> Strict(SaveFile::Reading reading, std::string& error) {
  if (!reading.record || !reading.repairs.empty()) {
    error = std::move(reading.error);
    return std::nullopt;
  }
  return std::move(reading.record);
}

}  // namespace

void SaveFile::Serialize(const PlayerData& player, std::string& out) {
  // Must come before the Writer takes the data pointer, since growing can move the buffer. The
  // resize at the end cuts it to the length written.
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
  // No comma leads this key or the next ones, since the list before has already written it.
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

// Catches the parser's exceptions, so bad text comes back as a Reading without a record.
// parse_error derives from json::exception and has to be caught first to keep its byte position.
SaveFile::Reading SaveFile::Read(std::string_view text) {
  json parsed;
  try {
    parsed = json::parse(text);
  } catch (const json::parse_error& e) {
    Reading out;
    out.error = "it is not valid JSON (at byte " + std::to_string(e.byte) + ")";
    return out;
  } catch (const json::exception&) {
    Reading out;
    out.error = "it holds a number out of range";  // such as 1E777
    return out;
  }
  return ReadObject(parsed);
}

std::optional<PlayerData> SaveFile::Parse(std::string_view text, std::string& error) {
  return Strict(Read(text), error);
}

std::optional<PlayerData> SaveFile::FromJson(const json& object, std::string& error) {
  return Strict(ReadObject(object), error);
}

// A negative `stages` or `countLevels` switches that limit off. Lists shorter than `stages` are
// not extended.
std::vector<std::string> SaveFile::Bound(PlayerData& player, int stages, int countLevels) {
  std::vector<std::string> changes;
  const auto cut = [&changes, stages](auto& list, const char* name) {
    if (stages < 0 || list.size() <= static_cast<std::size_t>(stages)) return;
    changes.push_back(std::string(name) + " from " + std::to_string(list.size()) + " entries to " +
                      std::to_string(stages));
    list.resize(static_cast<std::size_t>(stages));
  };
  cut(player.stageCat, "stageCat");
  cut(player.upgrade_Income, "upgrade_Income");
  cut(player.upgrade_Speed, "upgrade_Speed");
  cut(player.upgrade_Count, "upgrade_Count");
  cut(player.catCount, "catCount");
  // Runs after the cuts, so entries already dropped are not reported a second time.
  for (std::size_t i = 0; i < player.upgrade_Count.size(); ++i) {
    int& level = player.upgrade_Count[i];
    if (countLevels < 0 || level <= countLevels) continue;
    changes.push_back("upgrade_Count[" + std::to_string(i) + "] " + std::to_string(level) + " to " +
                      std::to_string(countLevels));
    level = countLevels;
  }
  return changes;
}

}  // namespace catbox
