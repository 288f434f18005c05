/*
 * Reads typed values out of parsed JSON and turns each mistake into an exception that names its
 * place. The typed readers fetch a member through Required, which throws when it is missing, or
 * Optional, which gives null, and check its JSON type before converting. Failures leave through
 * Fail, so a caller never gets a half-read value. An explicit JSON null counts as present, so it
 * fails the type check instead of selecting the fallback. Returned references and pointers point
 * into the caller's document, which must outlive them; strings, numbers and vectors are copies.
 */
#include "app/assembly/authored_json.h"

#include <limits>

#include "platform/config_error.h"

namespace app {

namespace {

using nlohmann::json;

std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

// Only values stored as JSON integers qualify, so 3.0 fails although it is whole. The range is
// tested in long long because get<int> would narrow silently: 2147483647 passes, 2147483648 does
// not.
bool IsInt(const json& v) {
  return v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
         v.get<long long>() <= std::numeric_limits<int>::max();
}

// Fills `out` with the `n` numbers of the member `key`; leaves it alone when the member is absent.
void ReadNumbers(const json& obj, const char* key, float* out, std::size_t n,
                 const std::string& where) {
  const json* v = Optional(obj, key);
  if (!v) return;
  const std::string want = " must be an array of " + std::to_string(n) + " numbers";
  // The length must match exactly, since `out` has room for n floats. With n = 3, both [1, 2] and
  // [1, 2, 3, 4] fail.
  if (!v->is_array() || v->size() != n) Fail(where, Quoted(key) + want);
  for (std::size_t i = 0; i < n; ++i) {
    if (!(*v)[i].is_number()) Fail(where, Quoted(key) + want);
    // Elements are written as they are checked, so a bad later one leaves `out` partly filled; the
    // callers pass a local array that the exception discards.
    out[i] = (*v)[i].get<float>();
  }
}

}  // namespace

void Fail(const std::string& where, const std::string& what) {
  throw platform::ConfigError(where + ": " + what);
}

const json& Required(const json& obj, const char* key, const std::string& where) {
  if (!obj.is_object()) Fail(where, "must be an object");
  auto it = obj.find(key);
  // Fail does not return, so the dereference below is reached only with a valid iterator.
  if (it == obj.end()) Fail(where, Quoted(key) + " is missing");
  return *it;
}

std::string RequiredString(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  // The type is tested first because get<std::string> on another type throws the library's own
  // exception, which lacks `where`.
  if (!v.is_string() || v.get<std::string>().empty())
    Fail(where, Quoted(key) + " must be a non-empty string");
  return v.get<std::string>();
}

const json& RequiredArray(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!v.is_array()) Fail(where, Quoted(key) + " must be an array");
  return v;
}

double RequiredNumber(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!v.is_number()) Fail(where, Quoted(key) + " must be a number");
  return v.get<double>();
}

int RequiredInt(const json& obj, const char* key, const std::string& where) {
  const json& v = Required(obj, key, where);
  if (!IsInt(v)) Fail(where, Quoted(key) + " must be a 32-bit integer");
  return v.get<int>();
}

std::vector<double> RequiredNumbers(const json& obj, const char* key, const std::string& where) {
  std::vector<double> out;
  // An empty array is accepted and gives an empty vector.
  for (const json& v : RequiredArray(obj, key, where)) {
    if (!v.is_number()) Fail(where, Quoted(key) + " must hold numbers");
    out.push_back(v.get<double>());
  }
  return out;
}

std::vector<int> RequiredInts(const json& obj, const char* key, const std::string& where) {
  std::vector<int> out;
  for (const json& v : RequiredArray(obj, key, where)) {
    if (!IsInt(v)) Fail(where, Quoted(key) + " must hold 32-bit integers");
    out.push_back(v.get<int>());
  }
  return out;
}

const json* Optional(const json& obj, const char* key) {
  // A non-object counts as having no members, so readers built on this return their fallback for
  // it. Use Required where a wrong container must be reported.
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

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
  const json* v = Optional(obj, key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(where, Quoted(key) + " must be a number");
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
  if (!v->is_string()) Fail(where, Quoted(key) + " must be a string");
  return v->get<std::string>();
}

platform::Vec2 ReadVec2(const json& obj, const char* key, platform::Vec2 fallback,
                        const std::string& where) {
  // The fallback goes in first, so an absent member leaves it to be returned unchanged.
  float v[2] = {fallback.x, fallback.y};
  ReadNumbers(obj, key, v, 2, where);
  return {v[0], v[1]};
}

platform::Vec3 ReadVec3(const json& obj, const char* key, platform::Vec3 fallback,
                        const std::string& where) {
  float v[3] = {fallback.x, fallback.y, fallback.z};
  ReadNumbers(obj, key, v, 3, where);
  return {v[0], v[1], v[2]};
}

platform::Color ReadColor(const json& obj, const char* key, platform::Color fallback,
                          const std::string& where) {
  float v[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
  // Alpha has no default of its own: [1, 0, 0] fails, it is not completed from the fallback.
  ReadNumbers(obj, key, v, 4, where);
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace app
