#pragma once
// What a sandbox SDK profile may hold. Each sandbox declares the members of its section next to
// its description (an array of ProfileMember), and the profile is checked whole against those
// declarations before any SDK reads it: a section or member nobody declared, or a value of the
// wrong kind, is a configuration error naming the file and the member.
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace sandbox {

/// The kinds of value a profile member holds.
enum class ProfileType {
  Bool,      ///< true or false
  Seconds,   ///< a number of seconds, 0 or more
  Amount,    ///< a number, 0 or more
  Fraction,  ///< a number from 0 to 1
  Integer,   ///< a whole number from -2147483648 to 2147483647
  Count,     ///< a whole number from 0 to 2147483647
  Seed,      ///< a whole number from 0 to 18446744073709551615
  Text,      ///< a string; with `choices`, one of them
  Amounts,   ///< an object whose members are numbers, 0 or more
  Integers,  ///< a non-empty array of whole numbers from -2147483648 to 2147483647
};

/// One member a profile section may hold.
struct ProfileMember {
  std::string_view name;
  ProfileType type;
  std::string_view choices = {};  ///< for Text: the allowed values, "|"-separated; empty: any
};

/// One section of the profile and the members it may hold.
struct ProfileSection {
  std::string_view name;
  std::span<const ProfileMember> members;
};

/// Checks `profile` against `sections`; a ConfigError "sdk profile "<file>": <what is wrong>"
/// for the first section or member that is unknown or holds the wrong kind of value.
void CheckProfile(const nlohmann::json& profile, std::span<const ProfileSection> sections,
                  const std::string& file);

}  // namespace sandbox
