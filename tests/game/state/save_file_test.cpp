/*
 * Drives catbox::SaveFile both ways: Serialize turns a PlayerData into JSON text, and Parse turns
 * text back into a record or fails and fills the error string it was given. One filled record,
 * Progress(), feeds the format, round-trip and padding tests, so a new PlayerData member needs a
 * value there to be exercised. Two further tests give Parse hand-written text and separate
 * tolerance from rejection: absent or unknown members are accepted, while a known member of the
 * wrong type or out of range fails the whole parse.
 */
#include "game/state/save_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using catbox::CatType;
using catbox::CatType_Body;
using catbox::CatType_Color;
using catbox::CatType_Effect;
using catbox::PlayerData;
using catbox::SaveFile;

// Mixes ordinary values with edge ones: money at the top of int's range, an empty list, a second
// cat made of defaults, and unable_Sound left at its default.
PlayerData Progress() {
  PlayerData p;
  p.level = 7;
  p.nowStage = 1;
  p.unlockCount = 2;
  p.money = 2147483647;
  p.stageCat = {CatType{CatType_Body::Type2, CatType_Color::Type8, CatType_Effect::Type3},
                CatType{}};
  p.upgrade_Income = {14, 0, 3};
  p.upgrade_Speed = {1, 2, 3};
  p.upgrade_Count = {};
  p.catCount = {2, 1, 0};
  p.unable_Vibelate = true;
  return p;
}

TEST(SaveFile, WritesEveryMemberInTheRecordsOrderOnePerLine) {
  const PlayerData p = Progress();
  // ordered_json keeps insertion order; plain nlohmann::json would sort the keys and no longer
  // match the record's order.
  nlohmann::ordered_json expected;
  expected["level"] = 7;
  expected["nowStage"] = 1;
  expected["unlockCount"] = 2;
  expected["money"] = 2147483647;
  expected["stageCat"] = nlohmann::ordered_json::array();
  // Enumerators are stored counting from zero: Type2 is 1, Type8 is 7, Type3 is 2.
  expected["stageCat"].push_back({{"body", 1}, {"color", 7}, {"effect", 2}});
  expected["stageCat"].push_back({{"body", 0}, {"color", 0}, {"effect", 0}});
  expected["upgrade_Income"] = {14, 0, 3};
  expected["upgrade_Speed"] = {1, 2, 3};
  // An explicit array, because a default json value would dump as null instead of [].
  expected["upgrade_Count"] = nlohmann::ordered_json::array();
  expected["catCount"] = {2, 1, 0};
  expected["unable_Vibelate"] = true;
  expected["unable_Sound"] = false;
  EXPECT_EQ(SaveFile::Serialize(p), expected.dump(2) + "\n");
}

TEST(SaveFile, ReadsBackWhatItWrote) {
  std::string error;
  const auto read = SaveFile::Parse(SaveFile::Serialize(Progress()), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, Progress());
}

TEST(SaveFile, ReusesTheCallersBuffer) {
  std::string buffer = "left over from an earlier, longer save of the record";
  SaveFile::Serialize(PlayerData{}, buffer);
  EXPECT_EQ(buffer, SaveFile::Serialize(PlayerData{}));
}

TEST(SaveFile, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  std::string error;
  const auto read = SaveFile::Parse(
      R"({"money": 5, "gems": 99, "stageCat": [{"color": 3, "sparkle": true}], "extra": {}})",
      error);
  ASSERT_TRUE(read) << error;
  // Starts from the defaults, so only the members named in the text differ; the cat's absent body
  // and effect stay at Type1.
  PlayerData expected;
  expected.money = 5;
  expected.stageCat = {CatType{CatType_Body::Type1, CatType_Color::Type4, CatType_Effect::Type1}};
  EXPECT_EQ(*read, expected);
}

TEST(SaveFile, AcceptsThePaddingOfAnInPlaceRewrite) {
  std::string error;
  const auto read = SaveFile::Parse(SaveFile::Serialize(Progress()) + "        \n", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, Progress());
}

TEST(SaveFile, RejectsTextItCannotTrustAndSaysWhere) {
  struct Bad {
    const char* text;
    const char* named;  // what the error must mention
  };
  // Limits are probed one step outside: 2147483648 for an int, 8 for a color whose last accepted
  // value is at least 7. List errors carry the index, so a bad second cat is reported as
  // "stageCat"[1].
  const Bad cases[] = {
      {"", "not valid JSON"},
      {R"({"money": 5)", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"money": 1E777})", "number out of range"},  // the JSON library throws on this one
      {R"({"money": "5"})", "\"money\""},
      {R"({"money": 1.5})", "\"money\""},
      {R"({"money": 2147483648})", "\"money\""},
      {R"({"money": -2147483649})", "\"money\""},
      {R"({"level": true})", "\"level\""},
      {R"({"nowStage": -1})", "\"nowStage\""},
      {R"({"unlockCount": null})", "\"unlockCount\""},
      {R"({"stageCat": {}})", "\"stageCat\""},
      {R"({"stageCat": [2]})", "\"stageCat\"[0]"},
      {R"({"stageCat": [{"body": 3}]})", "\"stageCat\"[0].body"},
      {R"({"stageCat": [{}, {"color": 8}]})", "\"stageCat\"[1].color"},
      {R"({"stageCat": [{"effect": -1}]})", "\"stageCat\"[0].effect"},
      {R"({"upgrade_Income": 3})", "\"upgrade_Income\""},
      {R"({"upgrade_Speed": [0, "1"]})", "\"upgrade_Speed\"[1]"},
      {R"({"upgrade_Count": [-2147483649]})", "\"upgrade_Count\"[0]"},
      {R"({"catCount": [0.5]})", "\"catCount\"[0]"},
      {R"({"unable_Sound": 0})", "\"unable_Sound\""},
      {R"({"unable_Vibelate": "false"})", "\"unable_Vibelate\""},
  };
  for (const Bad& bad : cases) {
    std::string error;
    EXPECT_FALSE(SaveFile::Parse(bad.text, error)) << bad.text;
    EXPECT_NE(error.find(bad.named), std::string::npos) << bad.text << " gave: " << error;
  }
}

}  // namespace
