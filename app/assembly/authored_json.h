#pragma once
// Readers for the authored JSON the scene assemblies build from. Each takes `where`, the place
// of the value in its file starting with that file's own word ("runtime pool \"Coin\"",
// "ui element \"Canvas/Top rect\""), and fails with a platform::ConfigError reading
// "<where>: <what is wrong>", so a mistake is found without a debugger.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"

namespace app {

/// Throws the ConfigError "<where>: <what>".
[[noreturn]] void Fail(const std::string& where, const std::string& what);

/// The member `key` of `obj`; fails when `obj` is not an object or has no such member.
const nlohmann::json& Required(const nlohmann::json& obj, const char* key,
                               const std::string& where);

/// The member `key` as a non-empty string.
std::string RequiredString(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key`, which must be an array.
const nlohmann::json& RequiredArray(const nlohmann::json& obj, const char* key,
                                    const std::string& where);

/// The member `key` as a number.
double RequiredNumber(const nlohmann::json& obj, const char* key, const std::string& where);

/// The member `key` as a 32-bit integer.
int RequiredInt(const nlohmann::json& obj, const char* key, const std::string& where);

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

/// The true-or-false member `key`, or `fallback` when absent.
bool ReadBool(const nlohmann::json& obj, const char* key, bool fallback, const std::string& where);

/// The string member `key`, or `fallback` when absent.
std::string ReadString(const nlohmann::json& obj, const char* key, const std::string& fallback,
                       const std::string& where);

/// The [x, y] member `key`, or `fallback` when absent.
platform::Vec2 ReadVec2(const nlohmann::json& obj, const char* key, platform::Vec2 fallback,
                        const std::string& where);

/// The [x, y, z] member `key`, or `fallback` when absent.
platform::Vec3 ReadVec3(const nlohmann::json& obj, const char* key, platform::Vec3 fallback,
                        const std::string& where);

/// The [r, g, b, a] member `key`, or `fallback` when absent.
platform::Color ReadColor(const nlohmann::json& obj, const char* key, platform::Color fallback,
                          const std::string& where);

}  // namespace app
