/*
 * Copies members of a JSON object into typed fields without throwing on a wrong type. Each Read
 * overload gets the member from Find, checks its type and either assigns the field or calls
 * Reject, so the field is untouched unless the value fits.
 */
#include "services/core/json_fields.h"

#include <limits>
#include <utility>

#include "platform/log.h"

namespace Orvane {

// Only a reference to the object is kept, so the JSON must outlive this reader.
JsonFields::JsonFields(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {}

const nlohmann::json* JsonFields::Find(const char* key) const {
  // A value that is not an object acts as one without members: every field keeps its default, with
  // no report.
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

void JsonFields::Reject(const char* key, const char* expected) const {
  platform::Log::Error(where_ + "." + key + " must be " + expected + "; keeping its default");
}

void JsonFields::Read(const char* key, bool& field) {
  if (const nlohmann::json* v = Find(key)) {
    if (v->is_boolean())
      field = v->get<bool>();
    else
      Reject(key, "true or false");
  }
}

void JsonFields::Read(const char* key, float& field) {
  if (const nlohmann::json* v = Find(key)) {
    // Whole numbers pass too, so 30 and 30.0 both give 30.0f.
    if (v->is_number())
      field = v->get<float>();
    else
      Reject(key, "a number");
  }
}

void JsonFields::Read(const char* key, std::int32_t& field) {
  if (const nlohmann::json* v = Find(key)) {
    // The range is checked in 64 bits before narrowing: 2147483648 is rejected instead of wrapping
    // to a negative number. A value written as 3.0 is a floating-point number in JSON and is
    // rejected too.
    if (v->is_number_integer() &&
        v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
        v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
      field = static_cast<std::int32_t>(v->get<std::int64_t>());
    else
      Reject(key, "a 32-bit integer");
  }
}

void JsonFields::Read(const char* key, std::string& field) {
  if (const nlohmann::json* v = Find(key)) {
    if (v->is_string())
      field = v->get<std::string>();
    else
      Reject(key, "a text");
  }
}

}  // namespace Orvane
