/*
 * Pins down how the JSON reading helpers fail and what they return. The first test gives the
 * readers malformed documents and compares the whole error text, so the wording is part of the
 * contract. The second checks that an optional reader returns the caller's fallback for an absent
 * member and the authored value otherwise. The readers work on plain parsed values, so no engine
 * is booted.
 */
#include "app/assembly/authored_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/config_error.h"

namespace {

using nlohmann::json;

TEST(AuthoredJsonTest, EachReaderNamesThePlaceAndTheMember) {
  // The lambda picks the reader, the member "a" and the place "f x", which is why each message
  // starts with "f x:". The value read is dropped, since only the exception matters.
  struct Case {
    const char* value;
    std::function<void(const json&)> read;
    const char* message;
  };
  // Several rows are nearly right on purpose. 2147483648 is a number but one past the largest
  // 32-bit int, and [1, 1.5] and [1, null] begin with a good element, so a check of the first
  // element alone would miss them.
  const Case cases[] = {
      {R"([1])", [](const json& v) { app::Required(v, "a", "f x"); }, "f x: must be an object"},
      {R"({})", [](const json& v) { app::Required(v, "a", "f x"); }, "f x: \"a\" is missing"},
      {R"({"a": ""})", [](const json& v) { app::RequiredString(v, "a", "f x"); },
       "f x: \"a\" must be a non-empty string"},
      {R"({"a": {}})", [](const json& v) { app::RequiredArray(v, "a", "f x"); },
       "f x: \"a\" must be an array"},
      {R"({"a": "1"})", [](const json& v) { app::RequiredNumber(v, "a", "f x"); },
       "f x: \"a\" must be a number"},
      {R"({"a": 2147483648})", [](const json& v) { app::RequiredInt(v, "a", "f x"); },
       "f x: \"a\" must be a 32-bit integer"},
      {R"({"a": [1, 1.5]})", [](const json& v) { app::RequiredInts(v, "a", "f x"); },
       "f x: \"a\" must hold 32-bit integers"},
      {R"({"a": [1, null]})", [](const json& v) { app::RequiredNumbers(v, "a", "f x"); },
       "f x: \"a\" must hold numbers"},
      {R"({"a": []})", [](const json& v) { app::OptionalObject(v, "a", "f x"); },
       "f x: \"a\" must be an object"},
      {R"({"a": {}})", [](const json& v) { app::OptionalArray(v, "a", "f x"); },
       "f x: \"a\" must be an array"},
      {R"({"a": true})", [](const json& v) { app::ReadFloat(v, "a", 0.0f, "f x"); },
       "f x: \"a\" must be a number"},
      {R"({"a": 1})", [](const json& v) { app::ReadBool(v, "a", false, "f x"); },
       "f x: \"a\" must be true or false"},
      {R"({"a": 1})", [](const json& v) { app::ReadString(v, "a", "", "f x"); },
       "f x: \"a\" must be a string"},
      {R"({"a": [1, 2, 3]})", [](const json& v) { app::ReadVec2(v, "a", {}, "f x"); },
       "f x: \"a\" must be an array of 2 numbers"},
      {R"({"a": [1, "2", 3]})", [](const json& v) { app::ReadVec3(v, "a", {}, "f x"); },
       "f x: \"a\" must be an array of 3 numbers"},
      {R"({"a": [1, 1, 1]})", [](const json& v) { app::ReadColor(v, "a", {}, "f x"); },
       "f x: \"a\" must be an array of 4 numbers"},
  };
  for (const Case& c : cases) {
    try {
      c.read(json::parse(c.value));
      // Reached only when the reader accepted the value; without this line such a row would pass
      // unnoticed.
      ADD_FAILURE() << c.message << ": read " << c.value;
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.value;
    }
  }
}

TEST(AuthoredJsonTest, OptionalReadersKeepTheFallbackOnlyWhenTheMemberIsAbsent) {
  const json empty = json::object();
  // Optional gives null even for a value that is not an object, where Required throws "must be an
  // object".
  EXPECT_EQ(app::Optional(json::array(), "a"), nullptr);
  EXPECT_EQ(app::OptionalObject(empty, "a", "f"), nullptr);
  EXPECT_EQ(app::ReadFloat(empty, "a", 2.5f, "f"), 2.5f);
  EXPECT_TRUE(app::ReadBool(empty, "a", true, "f"));
  EXPECT_EQ(app::ReadVec3(empty, "a", platform::Vec3(1.0f), "f"), platform::Vec3(1.0f));
  EXPECT_EQ(app::ReadColor(empty, "a", platform::Color{0, 0, 0, 0}, "f"),
            (platform::Color{0, 0, 0, 0}));

  const json set = json::parse(R"({"f": 0, "b": false, "v": [1, 2], "c": [0, 0.5, 1, 0.25],
                                   "i": [-2147483648, 2147483647]})");
  // The authored 0 and false differ from the fallbacks 2.5 and true, so a reader that took a zero
  // or false value for an absent one would fail here.
  EXPECT_EQ(app::ReadFloat(set, "f", 2.5f, "f"), 0.0f);
  EXPECT_FALSE(app::ReadBool(set, "b", true, "f"));
  EXPECT_EQ(app::ReadVec2(set, "v", {}, "f"), platform::Vec2(1.0f, 2.0f));
  EXPECT_EQ(app::ReadColor(set, "c", {}, "f"), (platform::Color{0, 0.5f, 1, 0.25f}));
  // Both ends of the 32-bit range must be accepted.
  EXPECT_EQ(app::RequiredInts(set, "i", "f"), (std::vector<int>{-2147483648, 2147483647}));
}

}  // namespace
