#pragma once
// Reads the members of an authored JSON object into a record's fields. A member that is absent
// keeps the field's default; one of the wrong type keeps it too and is reported once on the
// engine's error log, naming the member. (The logger cannot be used here: it reads the settings
// being parsed.)
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Orvane {

class JsonFields {
 public:
  /// Reads members of `object`; `where` names it in reports ("ZelkitSettings.adSettings").
  JsonFields(const nlohmann::json& object, std::string where);

  void Read(const char* key, bool& field);          ///< a boolean member
  void Read(const char* key, float& field);         ///< a number member
  void Read(const char* key, std::int32_t& field);  ///< an integer member
  void Read(const char* key, std::string& field);   ///< a text member
  /// The member, or null when absent.
  const nlohmann::json* Find(const char* key) const;
  /// Reports a member whose value is not what `expected` describes.
  void Reject(const char* key, const char* expected) const;

 private:
  const nlohmann::json& object_;
  std::string where_;
};

}  // namespace Orvane
