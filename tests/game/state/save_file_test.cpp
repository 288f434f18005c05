/*
 * Tests the save record's JSON text in both directions. Serialize is compared with a document
 * built separately by the JSON library, and its output goes back through Parse. Parse is the
 * strict reader, which gives no record and an error when a member is wrong, while Read returns a
 * repaired record with a list of what it changed and gives up only on text that holds no usable
 * object. Bound then fits a record already in memory to the game's stage and level tables. The
 * cases work on strings and records alone, most of them starting from Progress().
 */
#include "game/state/save_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using catbox::CatType;
using catbox::CatType_Body;
using catbox::CatType_Color;
using catbox::CatType_Effect;
using catbox::PlayerData;
using catbox::SaveFile;

// Differs from a default record in most members, so that one dropped or swapped on the way out or
// back shows in a comparison. One list is left empty and money sits at the top of the int range.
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
  // ordered_json keeps the order of insertion; the plain json type sorts its keys, and the text
  // would then no longer show the record's own order.
  nlohmann::ordered_json expected;
  expected["level"] = 7;
  expected["nowStage"] = 1;
  expected["unlockCount"] = 2;
  expected["money"] = 2147483647;
  expected["stageCat"] = nlohmann::ordered_json::array();
  // Enumerators are saved counting from 0, so Type2, Type8 and Type3 become 1, 7 and 2.
  expected["stageCat"].push_back({{"body", 1}, {"color", 7}, {"effect", 2}});
  expected["stageCat"].push_back({{"body", 0}, {"color", 0}, {"effect", 0}});
  expected["upgrade_Income"] = {14, 0, 3};
  expected["upgrade_Speed"] = {1, 2, 3};
  // Has to be an explicit array, since a value never filled in would dump as null instead of [].
  expected["upgrade_Count"] = nlohmann::ordered_json::array();
  expected["catCount"] = {2, 1, 0};
  expected["unable_Vibelate"] = true;
  expected["unable_Sound"] = false;
  // Compared as text, so indentation, member order and the final newline are all fixed here.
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
  // Serialize has to replace what the buffer holds: appending would leave the old words in front
  // of the record.
  SaveFile::Serialize(PlayerData{}, buffer);
  EXPECT_EQ(buffer, SaveFile::Serialize(PlayerData{}));
}

TEST(SaveFile, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  std::string error;
  // Unknown members appear both beside the record's own and inside a cat. The cat gives only color
  // 3, which is Type4, and its body and effect stay at Type1.
  const auto read = SaveFile::Parse(
      R"({"money": 5, "gems": 99, "stageCat": [{"color": 3, "sparkle": true}], "extra": {}})",
      error);
  ASSERT_TRUE(read) << error;
  PlayerData expected;
  expected.money = 5;
  expected.stageCat = {CatType{CatType_Body::Type1, CatType_Color::Type4, CatType_Effect::Type1}};
  EXPECT_EQ(*read, expected);
}

TEST(SaveFile, AcceptsThePaddingOfAnInPlaceRewrite) {
  std::string error;
  // Whitespace after the closing brace is still valid JSON, so a file whose tail was blanked with
  // spaces reads like an unpadded one.
  const auto read = SaveFile::Parse(SaveFile::Serialize(Progress()) + "        \n", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, Progress());
}

TEST(SaveFile, RejectsTextItCannotTrustAndSaysWhere) {
  struct Bad {
    const char* text;
    const char* named;  // what the error must mention
  };
  // Numeric cases sit one step past a limit: 2147483648 for an int, 3 for body (0 to 2), 8 for
  // color (0 to 7). For lists the error must also give the index, so a fault in the second cat is
  // reported at [1].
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
    // Looks for a fragment only, so the rest of the message can be reworded without breaking the
    // test.
    EXPECT_NE(error.find(bad.named), std::string::npos) << bad.text << " gave: " << error;
  }
}

// The reader the game loads with keeps every member it can read and names the rest, each with
// what it reads as: the type's default, or the nearest end of its range.
TEST(SaveFile, ReadTakesEachMemberOnItsOwn) {
  struct Case {
    const char* text;
    const char* note;
    // Turns a default record into the one Read must give. It has nothing to do for the bad level,
    // because a default record's level is already 1.
    void (*expect)(PlayerData&);
  };
  const Case cases[] = {
      {R"({"money": "5", "level": 4})", R"("money" is not an integer (read as 0))",
       [](PlayerData& p) { p.level = 4; }},
      {R"({"money": 2147483648})", R"("money" is above 2147483647 (read as 2147483647))",
       [](PlayerData& p) { p.money = 2147483647; }},
      {R"({"money": -2147483649})", R"("money" is below -2147483648 (read as -2147483648))",
       [](PlayerData& p) { p.money = -2147483647 - 1; }},
      {R"({"nowStage": -1, "unlockCount": 2})", R"("nowStage" is below 0 (read as 0))",
       [](PlayerData& p) { p.unlockCount = 2; }},
      {R"({"level": true})", R"("level" is not an integer (read as 1))", [](PlayerData&) {}},
      {R"({"upgrade_Count": [3, 1.5, 18446744073709551615]})",
       R"("upgrade_Count"[1] is not an integer (read as 0), "upgrade_Count"[2] is above )"
       R"(2147483647 (read as 2147483647))",
       [](PlayerData& p) {
         // The last entry is the largest unsigned 64-bit value; it must stop at 2147483647 and not
         // wrap to -1. The unreadable 1.5 becomes 0 in place, so later entries keep their index.
         p.upgrade_Count = {3, 0, 2147483647};
       }},
      {R"({"upgrade_Income": 3, "catCount": [1]})",
       R"("upgrade_Income" is not an array (read as []))", [](PlayerData& p) { p.catCount = {1}; }},
      {R"({"stageCat": [{"body": 2, "effect": 3}, null]})",
       R"("stageCat"[0].effect is outside 0 to 2 (read as 0), "stageCat"[1] is not an object )"
       R"((read as {}))",
       [](PlayerData& p) {
         // A bad effect does not cost the cat its valid body, and the null entry becomes a default
         // cat, so the list keeps its length of two.
         p.stageCat = {CatType{CatType_Body::Type3, {}, {}}, CatType{}};
       }},
      {R"({"unable_Vibelate": "true", "unable_Sound": true})",
       R"("unable_Vibelate" is not true or false (read as false))",
       [](PlayerData& p) { p.unable_Sound = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SaveFile::Reading reading = SaveFile::Read(c.text);
    ASSERT_TRUE(reading.record) << reading.error;
    PlayerData expected;
    c.expect(expected);
    EXPECT_EQ(*reading.record, expected);
    std::string notes;
    // Joins the repairs in the order Read reports them, so a missing, extra or reordered one fails
    // the comparison below.
    for (const std::string& note : reading.repairs) notes += (notes.empty() ? "" : ", ") + note;
    EXPECT_EQ(notes, c.note);
    std::string error;
    // Any text that needs a repair must still be refused by the strict reader.
    EXPECT_FALSE(SaveFile::Parse(c.text, error));
  }
  // Here no member can be saved. 1E777 differs from the too-large integers above: the JSON library
  // fails on the number itself, so the whole text is lost and nothing is clamped.
  for (const char* unusable : {"", "{\"money\": 5", "[1]", "{\"money\": 1E777}"}) {
    const SaveFile::Reading reading = SaveFile::Read(unusable);
    EXPECT_FALSE(reading.record) << unusable;
    EXPECT_FALSE(reading.error.empty()) << unusable;
  }
}

// A damaged list can hold a million bad entries; the warning that names them is one line.
TEST(SaveFile, ReadNamesAFewRepairsAndCountsTheRest) {
  std::string text = R"({"catCount": [)";
  for (int i = 0; i < 1000; ++i) text += i ? ", \"x\"" : "\"x\"";
  text += "]}";
  const SaveFile::Reading reading = SaveFile::Read(text);
  ASSERT_TRUE(reading.record);
  // Only the notes are shortened; all 1000 entries are still read, each as 0.
  EXPECT_EQ(reading.record->catCount, std::vector<int>(1000, 0));
  // Eight named repairs and one closing line: 1000 - 8 leaves the 992 it counts.
  ASSERT_EQ(reading.repairs.size(), 9u);
  EXPECT_EQ(reading.repairs.front(), R"("catCount"[0] is not an integer (read as 0))");
  EXPECT_EQ(reading.repairs.back(), "and 992 more");
}

TEST(SaveFile, BoundCutsListsToTheStagesAndCountLevelsToTheTable) {
  PlayerData p = Progress();  // three stages' lists
  p.stageCat.assign(4, CatType{});
  // The two 9s lie past the third stage and are cut. The 14 stays although it is above the level
  // limit of 2, because that limit applies to upgrade_Count alone.
  p.upgrade_Income = {14, 0, 3, 9, 9};
  p.upgrade_Count = {2, 7, 3};
  // Shorter than the three stages, and expected back unchanged: Bound cuts lists but does not pad
  // them.
  p.catCount = {2, 1};
  // Three stages, with 2 as the highest count level: {2, 7, 3} becomes {2, 2, 2}, and only the two
  // entries that change are reported.
  const std::vector<std::string> changes = SaveFile::Bound(p, 3, 2);
  EXPECT_EQ(changes, (std::vector<std::string>{
                         "stageCat from 4 entries to 3", "upgrade_Income from 5 entries to 3",
                         "upgrade_Count[1] 7 to 2", "upgrade_Count[2] 3 to 2"}));
  PlayerData expected = Progress();
  expected.stageCat.assign(3, CatType{});
  expected.upgrade_Count = {2, 2, 2};
  expected.catCount = {2, 1};
  EXPECT_EQ(p, expected);
  // A record that already fits yields no changes, so a second pass reports nothing.
  EXPECT_TRUE(SaveFile::Bound(p, 3, 2).empty());
}

}  // namespace
