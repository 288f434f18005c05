#pragma once
// Readers for authored JSON: required and optional members, numbers within bounds, strings,
// booleans, vectors, colours and arrays, and whole files. Each takes `where`, the place of the
// value starting with its file's name or its file's own word ("navigation/park.json",
// "runtime pool \"Coin\""), and fails with a ConfigError reading "<where>: <what is wrong>", for
// a member "<where>: \"<member>\" must be ...", so a mistake is found without a debugger.
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

/// The bounds a number must keep, and the words that end the error when it does not:
/// {0, 1, "a number from 0 to 1"}. An excluded low bound is itself out: {0, inf, "...", true}.
struct NumberRange {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  const char* says = "a number";
  bool lowExcluded = false;
  bool Holds(double v) const;  ///< true when `v` lies within the bounds
};

/// Throws the ConfigError "<where>: <what>".
[[noreturn]] void Fail(const std::string& where, const std::string& what);

/// True when `value` is an integer that fits in 32 bits.
bool IsInt32(const nlohmann::json& value);

/// The member `key` of `obj`; fails when `obj` is not an object or has no such member.
const nlohmann::json& Required(const nlohmann::json& obj, const char* key,
                               const std::string& where);

/// The member `key` as a non-empty string.
std::string RequiredString(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key` as true or false.
bool RequiredBool(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key`, which must be an array.
const nlohmann::json& RequiredArray(const nlohmann::json& obj, const char* key,
                                    const std::string& where);

/// The member `key` as a number.
double RequiredNumber(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key` as a number within `range`.
double RequiredNumber(const nlohmann::json& obj, const char* key, const std::string& where,
                      const NumberRange& range);

/// The member `key` as a 32-bit integer.
int RequiredInt(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key` as a 32-bit integer within `range`.
int RequiredInt(const nlohmann::json& obj, const char* key, const std::string& where,
                const NumberRange& range);

/// The member `key` as an array of numbers.
std::vector<double> RequiredNumbers(const nlohmann::json& obj, const char* key,
                                    const std::string& where);

/// The member `key` as an array of 32-bit integers.
std::vector<int> RequiredInts(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key` of `obj`, or null when it is absent or `obj` is not an object.
const nlohmann::json* Optional(const nlohmann::json& obj, const char* key);

/// The member `key`, or null when absent; fails when present but not an object.
const nlohmann::json* OptionalObject(const nlohmann::json& obj, const char* key,
                                     const std::string& where);

/// The member `key`, or null when absent; fails when present but not an array.
const nlohmann::json* OptionalArray(const nlohmann::json& obj, const char* key,
                                    const std::string& where);

/// The number member `key`, or `fallback` when absent.
float ReadFloat(const nlohmann::json& obj, const char* key, float fallback,
                const std::string& where);

/// The number member `key` within `range`, or `fallback` when absent.
float ReadFloat(const nlohmann::json& obj, const char* key, float fallback,
                const std::string& where, const NumberRange& range);

/// The true-or-false member `key`, or `fallback` when absent.
bool ReadBool(const nlohmann::json& obj, const char* key, bool fallback, const std::string& where);

/// The string member `key`, or `fallback` when absent.
std::string ReadString(const nlohmann::json& obj, const char* key, const std::string& fallback,
                       const std::string& where);

/// The [x, y] member `key`, or `fallback` when absent.
Vec2 ReadVec2(const nlohmann::json& obj, const char* key, Vec2 fallback, const std::string& where);

/// The [x, y, z] member `key`, or `fallback` when absent.
Vec3 ReadVec3(const nlohmann::json& obj, const char* key, Vec3 fallback, const std::string& where);

/// The [r, g, b, a] member `key`, or `fallback` when absent.
Color ReadColor(const nlohmann::json& obj, const char* key, Color fallback,
                const std::string& where);

/// `value` as a number within `range`; fails with "<where>: <what> must be <range.says>".
double NumberOf(const nlohmann::json& value, const std::string& where, const std::string& what,
                const NumberRange& range = {});

/// `value` as [x, y, z]; fails with "<where>: <what> must be [x, y, z]".
Vec3 Vec3Of(const nlohmann::json& value, const std::string& where, const std::string& what);

/// `value` as [r, g, b, a]; fails with "<where>: <what> must be [r, g, b, a]".
Color ColorOf(const nlohmann::json& value, const std::string& where, const std::string& what);

/// Parses `text`, the content of `file`; fails with "Malformed JSON in <file>: <why>".
nlohmann::json ParseJson(const std::string& text, const std::string& file);

/// Reads and parses the authored file at `path`, a regular file of at most
/// Files::kAuthoredLimit; a file that cannot be read fails with "Cannot read <path>: <why>"
/// (a ResourceError when the system is short of a resource).
nlohmann::json ReadJsonFile(const std::string& path);

}  // namespace platform
