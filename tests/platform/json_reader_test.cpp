/*
 * Feeds small JSON texts and files to the checked readers and compares what they return, or the
 * text of the ConfigError they throw, with fixed expectations. The first test drives the failing
 * path from a table: a row's text is parsed, handed to the reader in its lambda, and must end in
 * the exact message. The next two tests cover the accepting side, namely fallbacks for absent
 * members and values that sit on a range's bounds. The last one works on real paths in a temporary
 * directory, where the kind of file decides the message.
 */
#include "platform/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/config_error.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Pins whole messages, not just the fact of a throw. "f x" is the caller's description of the
// place and opens each message. The readers that look up a member then quote its name, as in f x:
// "a" is missing, while NumberOf, Vec3Of and ColorOf take the value itself and put the caller's
// own words there, such as "a corner".
TEST(JsonReaderTest, EachReaderNamesThePlaceAndTheMember) {
  struct Case {
    const char* value;
    std::function<void(const json&)> read;
    const char* message;
  };
  // Several rows sit right beside an accepted value: 2147483648 is one above the largest 32-bit
  // int, 1.5 spoils an otherwise valid integer list, and three numbers are one too many for a Vec2
  // and one too few for a color.
  const Case cases[] = {
      {R"([1])", [](const json& v) { platform::Required(v, "a", "f x"); },
       "f x: must be an object"},
      {R"({})", [](const json& v) { platform::Required(v, "a", "f x"); }, "f x: \"a\" is missing"},
      {R"({"a": ""})", [](const json& v) { platform::RequiredString(v, "a", "f x"); },
       "f x: \"a\" must be a non-empty string"},
      {R"({"a": {}})", [](const json& v) { platform::RequiredArray(v, "a", "f x"); },
       "f x: \"a\" must be an array"},
      {R"({"a": "1"})", [](const json& v) { platform::RequiredNumber(v, "a", "f x"); },
       "f x: \"a\" must be a number"},
      {R"({"a": 2147483648})", [](const json& v) { platform::RequiredInt(v, "a", "f x"); },
       "f x: \"a\" must be a 32-bit integer"},
      {R"({"a": [1, 1.5]})", [](const json& v) { platform::RequiredInts(v, "a", "f x"); },
       "f x: \"a\" must hold 32-bit integers"},
      {R"({"a": [1, null]})", [](const json& v) { platform::RequiredNumbers(v, "a", "f x"); },
       "f x: \"a\" must hold numbers"},
      {R"({"a": []})", [](const json& v) { platform::OptionalObject(v, "a", "f x"); },
       "f x: \"a\" must be an object"},
      {R"({"a": {}})", [](const json& v) { platform::OptionalArray(v, "a", "f x"); },
       "f x: \"a\" must be an array"},
      {R"({"a": true})", [](const json& v) { platform::ReadFloat(v, "a", 0.0f, "f x"); },
       "f x: \"a\" must be a number"},
      {R"({"a": 1})", [](const json& v) { platform::ReadBool(v, "a", false, "f x"); },
       "f x: \"a\" must be true or false"},
      {R"({"a": 1})", [](const json& v) { platform::ReadString(v, "a", "", "f x"); },
       "f x: \"a\" must be a string"},
      {R"({"a": [1, 2, 3]})", [](const json& v) { platform::ReadVec2(v, "a", {}, "f x"); },
       "f x: \"a\" must be an array of 2 numbers"},
      {R"({"a": [1, "2", 3]})", [](const json& v) { platform::ReadVec3(v, "a", {}, "f x"); },
       "f x: \"a\" must be an array of 3 numbers"},
      {R"({"a": [1, 1, 1]})", [](const json& v) { platform::ReadColor(v, "a", {}, "f x"); },
       "f x: \"a\" must be an array of 4 numbers"},
      {R"({"a": 1})", [](const json& v) { platform::RequiredBool(v, "a", "f x"); },
       "f x: \"a\" must be true or false"},
      // An unsigned value past 64 signed bits is no small negative integer.
      {R"({"a": 18446744073709551615})",
       [](const json& v) { platform::RequiredInt(v, "a", "f x"); },
       "f x: \"a\" must be a 32-bit integer"},
      {R"({"a": -1})",
       [](const json& v) { platform::RequiredInt(v, "a", "f x", {.low = 0, .says = "a count"}); },
       "f x: \"a\" must be a count"},
      {R"({"a": 0})",
       [](const json& v) {
         // With lowExcluded the bound itself is refused, so 0 fails here although low is 0. The
         // says text replaces the usual "a number" in the message.
         platform::RequiredNumber(v, "a", "f x",
                                  {.low = 0, .says = "a number above 0", .lowExcluded = true});
       },
       "f x: \"a\" must be a number above 0"},
      {R"({"a": 1.5})",
       [](const json& v) {
         // The member is present but out of range, so the reader throws; it neither clamps 1.5 to
         // 1 nor returns the fallback 0.0.
         platform::ReadFloat(v, "a", 0.0f, "f x", {.low = 0, .high = 1, .says = "a fraction"});
       },
       "f x: \"a\" must be a fraction"},
      {R"("1")", [](const json& v) { platform::NumberOf(v, "f x", "a shadow"); },
       "f x: a shadow must be a number"},
      {R"([0, 0])", [](const json& v) { platform::Vec3Of(v, "f x", "a corner"); },
       "f x: a corner must be [x, y, z]"},
      {R"([0, 0, 0, null])", [](const json& v) { platform::ColorOf(v, "f x", "\"day\""); },
       "f x: \"day\" must be [r, g, b, a]"},
  };
  for (const Case& c : cases) {
    // Only ConfigError is caught. A row whose text does not parse throws the JSON library's own
    // exception instead, which leaves the loop and fails the test before the later rows run.
    try {
      c.read(json::parse(c.value));
      // Reached only when the reader returned normally, so a value that is wrongly accepted fails
      // the test instead of passing unnoticed.
      ADD_FAILURE() << c.message << ": read " << c.value;
    } catch (const platform::ConfigError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.value;
    }
  }
}

// A fallback stands in for an absent member and for nothing else. The table above shows that a
// member of the wrong type throws even in the optional readers.
TEST(JsonReaderTest, OptionalReadersKeepTheFallbackOnlyWhenTheMemberIsAbsent) {
  const json empty = json::object();
  // An array has no members, so the plain lookup reports absence here, whereas Required throws
  // "must be an object" for the same kind of value.
  EXPECT_EQ(platform::Optional(json::array(), "a"), nullptr);
  EXPECT_EQ(platform::OptionalObject(empty, "a", "f"), nullptr);
  EXPECT_EQ(platform::ReadFloat(empty, "a", 2.5f, "f"), 2.5f);
  EXPECT_TRUE(platform::ReadBool(empty, "a", true, "f"));
  EXPECT_EQ(platform::ReadVec3(empty, "a", platform::Vec3(1.0f), "f"), platform::Vec3(1.0f));
  EXPECT_EQ(platform::ReadColor(empty, "a", platform::Color{0, 0, 0, 0}, "f"),
            (platform::Color{0, 0, 0, 0}));

  // The values are chosen to differ from the fallbacks passed below, and 0 and false would be lost
  // if a reader tested the value's truth instead of the member's presence.
  const json set = json::parse(R"({"f": 0, "b": false, "v": [1, 2], "c": [0, 0.5, 1, 0.25],
                                   "i": [-2147483648, 2147483647]})");
  EXPECT_EQ(platform::ReadFloat(set, "f", 2.5f, "f"), 0.0f);
  EXPECT_FALSE(platform::ReadBool(set, "b", true, "f"));
  EXPECT_EQ(platform::ReadVec2(set, "v", {}, "f"), platform::Vec2(1.0f, 2.0f));
  EXPECT_EQ(platform::ReadColor(set, "c", {}, "f"), (platform::Color{0, 0.5f, 1, 0.25f}));
  // Both ends of the 32-bit range are valid values; the first one outside, 2147483648, is refused
  // in the table above.
  EXPECT_EQ(platform::RequiredInts(set, "i", "f"), (std::vector<int>{-2147483648, 2147483647}));
}

TEST(JsonReaderTest, RangesKeepTheirBounds) {
  const json v = json::parse(R"({"zero": 0, "one": 1, "many": 2147483647})");
  // Both bounds belong to the range unless lowExcluded is set, so exactly 0 and exactly 1 pass.
  const platform::NumberRange fraction{.low = 0, .high = 1, .says = "a fraction"};
  EXPECT_EQ(platform::ReadFloat(v, "zero", 0.5f, "f", fraction), 0.0f);
  EXPECT_EQ(platform::ReadFloat(v, "one", 0.5f, "f", fraction), 1.0f);
  EXPECT_EQ(platform::ReadFloat(v, "absent", 0.5f, "f", fraction), 0.5f);
  // No high is given, and the largest int still passes: a range may be limited on one side only.
  EXPECT_EQ(platform::RequiredInt(v, "many", "f", {.low = 0, .says = "a count"}), 2147483647);
  EXPECT_EQ(
      platform::NumberOf(v["one"], "f", "one", {.low = 0, .says = "above 0", .lowExcluded = true}),
      1.0);
  EXPECT_EQ(platform::Vec3Of(json::parse("[1, 2, 3]"), "f", "v"), platform::Vec3(1, 2, 3));
}

TEST(JsonReaderTest, AFileIsReadOnlyWhenItIsARegularFileOfValidJson) {
  testing_support::TempDir dir;
  EXPECT_EQ(platform::ReadJsonFile(dir.Write("good.json", R"({"a": [1, 2]})")),
            json::parse(R"({"a": [1, 2]})"));
  // A FIFO exists and can be opened, so a mere existence check would let it through. The ASSERT
  // matters because without the FIFO its row would meet the message for an absent file.
  const std::string fifo = dir.File("fifo.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("absent.json"), "Cannot read " + dir.File("absent.json") + ": it does not exist"},
      {fifo, "Cannot read " + fifo + ": it is not a regular file"},
      {dir.path(), "Cannot read " + dir.path() + ": it is not a regular file"},
      {dir.Write("bad.json", R"({"a": )"), "Malformed JSON in " + dir.File("bad.json") + ": "},
  };
  for (const Case& c : cases) {
    try {
      platform::ReadJsonFile(c.path);  // a FIFO would block a reader that opened it blindly
      ADD_FAILURE() << c.path << ": read";
    } catch (const platform::ConfigError& e) {
      // Compares only the beginning, since the malformed-JSON message goes on after the colon with
      // details that the table leaves open.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
  }
}

}  // namespace
