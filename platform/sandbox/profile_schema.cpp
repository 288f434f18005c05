/*
 * Checks a parsed JSON profile against tables of sections and members and refuses it at the first
 * mismatch. CheckProfile walks the sections and their fields, looks each name up in the tables and
 * lets Fits judge the value. Expected words the same rule for the error text, so Fits and Expected
 * must change together whenever a ProfileType is added or altered. Nothing is stored or converted
 * here, and a member left out of the profile is no error.
 */
#include "platform/sandbox/profile_schema.h"

#include <algorithm>
#include <cstdint>

#include "platform/json_reader.h"

namespace sandbox {
namespace {

// What a member of `type` must be, as the end of "must be ...".
std::string Expected(const ProfileMember& member) {
  switch (member.type) {
    case ProfileType::Bool:
      return "true or false";
    case ProfileType::Seconds:
      return "a number of seconds, 0 or more";
    case ProfileType::Amount:
      return "a number, 0 or more";
    case ProfileType::Fraction:
      return "a number from 0 to 1";
    case ProfileType::Integer:
      return "a whole number from -2147483648 to 2147483647";
    case ProfileType::Count:
      return "a whole number from 0 to 2147483647";
    case ProfileType::Seed:
      return "a whole number from 0 to 18446744073709551615";
    case ProfileType::Text: {
      if (member.choices.empty()) return "a string";
      std::string list;
      std::string_view rest = member.choices;
      // Turns "beforeHidden|afterHidden" into "beforeHidden", "afterHidden", each quoted. The last
      // choice has no bar after it, so the whole rest is removed and the loop ends.
      while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        list += (list.empty() ? "\"" : ", \"") + std::string(rest.substr(0, bar)) + "\"";
        rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
      }
      return "one of " + list;
    }
    case ProfileType::Amounts:
      return "an object of numbers, 0 or more";
    case ProfileType::Integers:
      return "a non-empty array of whole numbers from -2147483648 to 2147483647";
  }
  return "";
}

// Compares whole choices only: "before" does not match "beforeHidden|afterHidden". Fits tests for
// an empty list first, because here an empty list would accept nothing but an empty string.
bool IsChoice(std::string_view value, std::string_view choices) {
  while (true) {
    const std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == value) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

using platform::IsInt32;

bool IsAmount(const nlohmann::json& value) {
  // The type test must come first, since get<double> throws on a value that is not a number.
  return value.is_number() && value.get<double>() >= 0.0;
}

bool Fits(const nlohmann::json& value, const ProfileMember& member) {
  switch (member.type) {
    case ProfileType::Bool:
      return value.is_boolean();
    case ProfileType::Seconds:
    case ProfileType::Amount:
      return IsAmount(value);
    case ProfileType::Fraction:
      return IsAmount(value) && value.get<double>() <= 1.0;
    case ProfileType::Integer:
      return IsInt32(value);
    case ProfileType::Count:
      // Once IsInt32 has passed, the value fits an int64, so the sign test reads it exactly.
      return IsInt32(value) && value.get<std::int64_t>() >= 0;
    case ProfileType::Seed:
      // The parser stores a whole number without a minus sign as unsigned, so 1 passes while -1
      // and 1.0 are refused.
      return value.is_number_unsigned();
    case ProfileType::Text:
      return value.is_string() && (member.choices.empty() ||
                                   IsChoice(value.get_ref<const std::string&>(), member.choices));
    case ProfileType::Amounts:
      // An empty object passes, because all_of over nothing is true. Integers below needs its own
      // empty test for that reason.
      return value.is_object() &&
             std::all_of(value.begin(), value.end(), [](const auto& v) { return IsAmount(v); });
    case ProfileType::Integers:
      return value.is_array() && !value.empty() &&
             std::all_of(value.begin(), value.end(), [](const auto& v) { return IsInt32(v); });
  }
  return false;
}

template <class Items>
std::string NameList(const Items& items) {
  std::string list;
  for (const auto& item : items) list += (list.empty() ? "" : ", ") + std::string(item.name);
  return list;
}

}  // namespace

void CheckProfile(const nlohmann::json& profile, std::span<const ProfileSection> sections,
                  const std::string& file) {
  const std::string where = "sdk profile \"" + file + "\"";
  // The code after each call relies on this not returning: section and member are dereferenced
  // with no further test for end().
  auto fail = [&](const std::string& what) { platform::Fail(where, what); };
  if (!profile.is_object()) fail("is not a JSON object");
  // Object keys come in sorted order, not file order, so with several mistakes the alphabetically
  // first section is the one reported.
  for (const auto& item : profile.items()) {
    const std::string& name = item.key();
    const nlohmann::json& body = item.value();
    const auto section = std::find_if(sections.begin(), sections.end(),
                                      [&](const ProfileSection& s) { return s.name == name; });
    if (section == sections.end())
      fail("section \"" + name + "\" is unknown; the sections are " + NameList(sections));
    if (!body.is_object()) fail("section \"" + name + "\" must be an object");
    for (const auto& field : body.items()) {
      const std::string& key = field.key();
      const nlohmann::json& value = field.value();
      const auto member = std::find_if(section->members.begin(), section->members.end(),
                                       [&](const ProfileMember& m) { return m.name == key; });
      const std::string path = "member \"" + name + "." + key + "\"";
      if (member == section->members.end())
        fail(path + " is unknown; \"" + name + "\" holds " + NameList(section->members));
      if (!Fits(value, *member)) fail(path + " must be " + Expected(*member));
    }
  }
}

}  // namespace sandbox
