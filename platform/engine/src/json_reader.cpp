/*
 * Reads typed values out of parsed JSON and turns a missing member, wrong type or out-of-range
 * number into a ConfigError that names the place and the member. The Required readers go through
 * Required and fail on absence; the Optional and Read ones go through Optional and give null or a
 * fallback instead. The Of functions check a value the caller has already taken out of its
 * container. ParseJson and ReadJsonFile produce the documents these readers walk.
 */
#include "platform/json_reader.h"

#include <cstdint>

#include "platform/config_error.h"
#include "platform/files.h"
#include "platform/resource_error.h"

namespace platform {

namespace {

using nlohmann::json;

std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

// Fills `out` with the `n` numbers of the member `key`; leaves it alone when the member is absent.
void ReadNumbers(const json& obj, const char* key, float* out, std::size_t n,
                 const std::string& where) {
  const json* v = Optional(obj, key);
  if (!v) return;
  const std::string want = " must be an array of " + std::to_string(n) + " numbers";
  // The size is checked before any element is read, so a shorter or longer array is refused rather
  // than partly used.
  if (!v->is_array() || v->size() != n) Fail(where, Quoted(key) + want);
  for (std::size_t i = 0; i < n; ++i) {
    if (!(*v)[i].is_number()) Fail(where, Quoted(key) + want);
    out[i] = (*v)[i].get<float>();
  }
}

// Fills `out` with the `n` numbers of `value`, which must be an array of exactly those.
bool NumbersOf(const json& value, float* out, std::size_t n) {
  if (!value.is_array() || value.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!value[i].is_number()) return false;
    // Elements before a bad one are already written when this returns false, so the caller must
    // not use `out` then.
    out[i] = value[i].get<float>();
  }
  return true;
}

}  // namespace

// high is always included, and low unless lowExcluded is set: with low 0 excluded, 0 fails and
// 0.001 passes. NaN fails every comparison and so is never held.
bool NumberRange::Holds(double v) const { return (lowExcluded ? v > low : v >= low) && v <= high; }

void Fail(const std::string& where, const std::string& what) {
  throw ConfigError(where + ": " + what);
}

bool IsInt32(const json& value) {
  // Unsigned values are tested first because is_number_integer is true for them as well. Read as
  // int64, 18446744073709551615 would wrap to -1 and pass the signed test.
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <=
           static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  // A number stored as floating point is refused even when it is whole, such as 3.0.
  return value.is_number_integer() &&
         value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
         value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

// The returned reference points into `obj`, so `obj` must outlive it and stay unmodified.
const json& Required(const json& obj, const char* key, const std::string& where) {
  if (!obj.is_object()) Fail(where, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) Fail(where, Quoted(key) + " is missing");
  return *it;
}

std::string RequiredString(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  // get_ref looks at the stored string in place, so the emptiness test makes no copy.
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    Fail(where, Quoted(key) + " must be a non-empty string");
  return v.get<std::string>();
}

bool RequiredBool(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!v.is_boolean()) Fail(where, Quoted(key) + " must be true or false");
  return v.get<bool>();
}

const json& RequiredArray(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!v.is_array()) Fail(where, Quoted(key) + " must be an array");
  return v;
}

double RequiredNumber(const json& obj, const char* key, const std::string& where) {
  return RequiredNumber(obj, key, where, NumberRange{});
}

double RequiredNumber(const json& obj, const char* key, const std::string& where,
                      const NumberRange& range) {
  const json& v = Required(obj, key, where);
  // The type test must come first: get<double> on a string would throw the JSON library's own
  // exception instead of a ConfigError naming the member.
  if (!v.is_number() || !range.Holds(v.get<double>()))
    Fail(where, Quoted(key) + " must be " + range.says);
  return v.get<double>();
}

int RequiredInt(const json& obj, const char* key, const std::string& where) {
  // The default range still applies here; only the wording is replaced, so that the error speaks
  // of an integer.
  return RequiredInt(obj, key, where, NumberRange{.says = "a 32-bit integer"});
}

int RequiredInt(const json& obj, const char* key, const std::string& where,
                const NumberRange& range) {
  const json& v = Required(obj, key, where);
  // The range works on doubles, which represent every 32-bit integer exactly, so the conversion
  // cannot shift a value across a limit.
  if (!IsInt32(v) || !range.Holds(v.get<double>()))
    Fail(where, Quoted(key) + " must be " + range.says);
  return v.get<int>();
}

std::vector<double> RequiredNumbers(const json& obj, const char* key, const std::string& where) {
  std::vector<double> out;
  // An empty array is accepted and gives an empty vector; one bad element fails the whole call.
  for (const json& v : RequiredArray(obj, key, where)) {
    if (!v.is_number()) Fail(where, Quoted(key) + " must hold numbers");
    out.push_back(v.get<double>());
  }
  return out;
}

std::vector<int> RequiredInts(const json& obj, const char* key, const std::string& where) {
  std::vector<int> out;
  for (const json& v : RequiredArray(obj, key, where)) {
    if (!IsInt32(v)) Fail(where, Quoted(key) + " must hold 32-bit integers");
    out.push_back(v.get<int>());
  }
  return out;
}

// A value that is not an object is treated like one without the member. A member explicitly set to
// null counts as present, so the typed readers refuse it instead of using their fallback. The
// pointer refers into `obj` and lives no longer than it.
const json* Optional(const json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Null means absent; a member of the wrong type throws, so a typing mistake is not taken for an
// omission.
const json* OptionalObject(const json& obj, const char* key, const std::string& where) {
  const json* v = Optional(obj, key);
  if (v && !v->is_object()) Fail(where, Quoted(key) + " must be an object");
  return v;
}

const json* OptionalArray(const json& obj, const char* key, const std::string& where) {
  const json* v = Optional(obj, key);
  if (v && !v->is_array()) Fail(where, Quoted(key) + " must be an array");
  return v;
}

float ReadFloat(const json& obj, const char* key, float fallback, const std::string& where) {
  return ReadFloat(obj, key, fallback, where, NumberRange{});
}

float ReadFloat(const json& obj, const char* key, float fallback, const std::string& where,
                const NumberRange& range) {
  const json* v = Optional(obj, key);
  if (!v) return fallback;
  // The range is tested on the narrowed float, the value the caller gets. With a low of 0
  // excluded, 1e-60 becomes 0 and is refused, though as a double it would pass.
  if (!v->is_number() || !range.Holds(v->get<float>()))
    Fail(where, Quoted(key) + " must be " + range.says);
  return v->get<float>();
}

bool ReadBool(const json& obj, const char* key, bool fallback, const std::string& where) {
  const json* v = Optional(obj, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where, Quoted(key) + " must be true or false");
  return v->get<bool>();
}

std::string ReadString(const json& obj, const char* key, const std::string& fallback,
                       const std::string& where) {
  const json* v = Optional(obj, key);
  if (!v) return fallback;
  // Unlike RequiredString, an empty string is accepted here.
  if (!v->is_string()) Fail(where, Quoted(key) + " must be a string");
  return v->get<std::string>();
}

Vec2 ReadVec2(const json& obj, const char* key, Vec2 fallback, const std::string& where) {
  // Seeding the array with the fallback makes an absent member return it unchanged. A present
  // member must give both numbers; x alone cannot be overridden.
  float v[2] = {fallback.x, fallback.y};
  ReadNumbers(obj, key, v, 2, where);
  return {v[0], v[1]};
}

Vec3 ReadVec3(const json& obj, const char* key, Vec3 fallback, const std::string& where) {
  float v[3] = {fallback.x, fallback.y, fallback.z};
  ReadNumbers(obj, key, v, 3, where);
  return {v[0], v[1], v[2]};
}

Color ReadColor(const json& obj, const char* key, Color fallback, const std::string& where) {
  float v[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
  ReadNumbers(obj, key, v, 4, where);
  return {v[0], v[1], v[2], v[3]};
}

// `what` goes into the message as given, without added quotes, so it can be a phrase as well as a
// member name.
double NumberOf(const json& value, const std::string& where, const std::string& what,
                const NumberRange& range) {
  if (!value.is_number() || !range.Holds(value.get<double>()))
    Fail(where, what + " must be " + range.says);
  return value.get<double>();
}

Vec3 Vec3Of(const json& value, const std::string& where, const std::string& what) {
  // Left unset on purpose: it is read only after NumbersOf has filled all three, since Fail
  // throws.
  float v[3];
  if (!NumbersOf(value, v, 3)) Fail(where, what + " must be [x, y, z]");
  return {v[0], v[1], v[2]};
}

Color ColorOf(const json& value, const std::string& where, const std::string& what) {
  float v[4];
  if (!NumbersOf(value, v, 4)) Fail(where, what + " must be [r, g, b, a]");
  return {v[0], v[1], v[2], v[3]};
}

// Rethrowing as ConfigError lets a caller handle malformed text and badly typed members with one
// catch.
json ParseJson(const std::string& text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {  // a syntax error or a number out of range
    throw ConfigError("Malformed JSON in " + file + ": " + e.what());
  }
}

json ReadJsonFile(const std::string& path) {
  const FileText text = Files::ReadRegularFile(path, Files::kAuthoredLimit);
  if (!text) RefuseUnread(text, "Cannot read " + path + ": " + text.reason);
  return ParseJson(text.text, path);
}

}  // namespace platform
