#include "game/state/data_manager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/state/state_fixture.h"
#include "platform/application.h"
#include "platform/backend/engine_backend.h"
#include "platform/prefs.h"
#include "support/fault_files.h"

namespace {

using catbox::CatType;
using catbox::CatType_Body;
using catbox::CatType_Color;
using catbox::DataManager;
using catbox::PlayerData;
using platform::PlayerPrefs;

class DataManagerTest : public catbox_test::StateTest {
 protected:
  // Preferences of an install that has started before with the current layout.
  static void Returning() {
    // Both marks matter. Without either, start-up counts as a first launch; with only
    // FirstJoinGame, the save is treated as the earlier layout and much of it is reset.
    PlayerPrefs::SetInt("FirstJoinGame", 1);
    PlayerPrefs::SetInt("OldVersion_01", 1);
  }

  // Progress of a player three stages in, with every field away from its default.
  static PlayerData Progress() {
    PlayerData p;
    p.level = 42;
    p.nowStage = 1;
    p.unlockCount = 2;
    p.money = 900;
    // Each list has three entries and the stage indexes stay within 0 to 2, so a manager made for
    // three stages has nothing to pad or clamp.
    p.stageCat = {CatType{CatType_Body::Type2, CatType_Color::Type5, {}}, CatType{}, CatType{}};
    p.upgrade_Income = {3, 2, 1};
    p.upgrade_Speed = {1, 1, 0};
    p.upgrade_Count = {4, 4, 0};
    p.catCount = {2, 2, 1};
    p.unable_Vibelate = true;
    p.unable_Sound = true;
    return p;
  }
};

TEST_F(DataManagerTest, FreshInstallWritesTheNewPlayersRecordWithFullStageLists) {
  DataManager& data = MakeDataManager(3);

  EXPECT_EQ(DataManager::inst, &data);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstJoinGame"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("OldVersion_01"), 1);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"Try Stage 000"});
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);
  PlayerData expected;
  expected.upgrade_Income = expected.upgrade_Speed = expected.upgrade_Count =
      expected.catCount = {0, 0, 0};
  EXPECT_EQ(data.player, expected);
  // No test code called Save_Data(), so this record was written by the start-up itself.
  EXPECT_EQ(Saved(), expected);
}

TEST_F(DataManagerTest, ClearedPreferencesCountAsAFirstLaunchButKeepTheSave) {
  WriteSave(Progress());
  DataManager& data = MakeDataManager(3);

  EXPECT_EQ(PlayerPrefs::GetInt("FirstJoinGame"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("OldVersion_01"), 1);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"Try Stage 000"});
  // With both marks gone the save is taken as it is. Only a missing OldVersion_01 next to a
  // present FirstJoinGame leads to the reset tested below.
  EXPECT_EQ(data.player, Progress());
  EXPECT_EQ(Saved(), Progress());
}

TEST_F(DataManagerTest, ASaveOfTheEarlierLayoutKeepsOnlyTheStageProgressOnce) {
  PlayerPrefs::SetInt("FirstJoinGame", 1);
  PlayerData old = Progress();
  old.upgrade_Count = {4};
  WriteSave(old);
  DataManager& data = MakeDataManager(3);

  PlayerData migrated;
  migrated.unlockCount = 2;
  migrated.stageCat = old.stageCat;
  migrated.upgrade_Income = {3, 2, 1};
  migrated.upgrade_Speed = {1, 1, 0};
  migrated.upgrade_Count = {0, 0, 0};
  migrated.catCount = {2, 2, 1};
  EXPECT_EQ(data.player, migrated);
  EXPECT_EQ(Saved(), migrated);
  EXPECT_EQ(PlayerPrefs::GetInt("OldVersion_01"), 1);
  EXPECT_TRUE(analytics.events.empty());
  // The record as it was stays beside the migrated one, and one line says what carried over.
  EXPECT_EQ(Read("Load.corrupt.json"), catbox::SaveFile::Serialize(old));
  EXPECT_EQ(WarningsMentioning(""), 1);
  EXPECT_EQ(WarningsMentioning("earlier layout and is kept as it was in Load.corrupt.json; "
                               "carried over unlockCount 2, stageCat, upgrade_Income, "
                               "upgrade_Speed and catCount; money (was 900)"),
            1);

  // Progress made after the migration survives the next launch unchanged.
  data.player.money = 77;
  data.player.level = 3;
  data.Save_Data();
  Relaunch();
  PlayerData later = migrated;
  later.money = 77;
  later.level = 3;
  EXPECT_EQ(MakeDataManager(3).player, later);
}

// Shorter lists grow to the stage count. Longer ones are cut to it, and count levels past the
// price table's end to its "MAX" level, with one warning: each entry past the stages was written
// back at every save and each count level sizes every tap's work.
TEST_F(DataManagerTest, StageListsGrowToTheStageCountAndLongerOnesAreCutToIt) {
  Returning();
  PlayerData saved;
  saved.level = 9;  // read by nothing, yet carried through
  saved.upgrade_Income = {5};
  saved.upgrade_Speed = {1, 2, 3, 4, 5, 6};
  saved.upgrade_Count = {5, 6, 2147483647};
  saved.catCount = {2, 0, 1, 0};
  WriteSave(saved);
  DataManager& data = MakeDataManager(4);

  PlayerData expected = saved;
  expected.upgrade_Income = {5, 0, 0, 0};
  expected.upgrade_Speed = {1, 2, 3, 4};
  expected.upgrade_Count = {5, 5, 5, 0};
  EXPECT_EQ(data.player, expected);
  EXPECT_EQ(Saved(), expected);
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_EQ(WarningsMentioning(""), 1);
  EXPECT_EQ(WarningsMentioning("(4 stages, count levels up to 5); play starts with upgrade_Speed "
                               "from 6 entries to 4, upgrade_Count[1] 6 to 5, "
                               "upgrade_Count[2] 2147483647 to 5"),
            1);
  EXPECT_FALSE(std::filesystem::exists(File("Load.corrupt.json")));
}

// Each member is read on its own: one that cannot be read as it stands takes its default (an
// integer past its range, the nearest end of it) with one warning naming it, the rest of the
// record stays, and the file as it was is kept aside under the next free name.
TEST_F(DataManagerTest, AMemberOfTheWrongTypeTakesItsDefaultAndTheFileIsKeptAside) {
  struct Case {
    const char* member;  // replaces the member of the same name in the saved progress
    const char* named;   // what the warning says of it
    void (*expect)(PlayerData&);
  };
  const Case cases[] = {
      {R"("money": "lots")", R"("money" is not an integer (read as 0))",
       [](PlayerData& p) { p.money = 0; }},
      {R"("money": 3000000000)", R"("money" is above 2147483647 (read as 2147483647))",
       [](PlayerData& p) { p.money = 2147483647; }},
      {R"("upgrade_Speed": [1, "1", 0])", R"("upgrade_Speed"[1] is not an integer (read as 0))",
       [](PlayerData& p) { p.upgrade_Speed[1] = 0; }},
      {R"("stageCat": [{"body": 1, "color": 9}, 7, {}])",
       R"("stageCat"[0].color is outside 0 to 7 (read as 0), "stageCat"[1] is not an object)",
       [](PlayerData& p) {
         p.stageCat = {CatType{CatType_Body::Type2, {}, {}}, CatType{}, CatType{}};
       }},
      {R"("unable_Sound": 1)", R"("unable_Sound" is not true or false (read as false))",
       [](PlayerData& p) { p.unable_Sound = false; }},
      {R"("catCount": {"0": 2})", R"("catCount" is not an array (read as []))",
       [](PlayerData& p) {
         p.catCount = {0, 0, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    Relaunch();
    log.entries.clear();
    Returning();
    nlohmann::json text = nlohmann::json::parse(catbox::SaveFile::Serialize(Progress()));
    const nlohmann::json bad = nlohmann::json::parse(std::string("{") + c.member + "}");
    text.update(bad);
    Write("Load.corrupt.json", "kept from long ago");
    Write("Load.json", text.dump());

    DataManager& data = MakeDataManager(3);

    PlayerData expected = Progress();
    c.expect(expected);
    EXPECT_EQ(data.player, expected);
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(Read("Load.corrupt.json"), "kept from long ago");
    EXPECT_EQ(Read("Load.corrupt-2.json"), text.dump());
    EXPECT_EQ(ErrorsMentioning(""), 0);
    EXPECT_EQ(WarningsMentioning(""), 1);
    EXPECT_EQ(WarningsMentioning(c.named), 1);
    EXPECT_EQ(WarningsMentioning("kept as Load.corrupt-2.json"), 1);
  }
}

TEST_F(DataManagerTest, PausingSavesAndResumingLoadsNothing) {
  Returning();
  DataManager& data = MakeDataManager(3);
  data.player.money = 1234;
  platform::EngineBackend::NotifyPause(true);
  EXPECT_EQ(Saved().money, 1234);

  // The file is changed behind the manager's back, so a reload on resume would show up as 5 in
  // place of 1234.
  PlayerData changedOutside = Saved();
  changedOutside.money = 5;
  WriteSave(changedOutside);
  platform::EngineBackend::NotifyPause(false);
  EXPECT_EQ(data.player.money, 1234);
}

TEST_F(DataManagerTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  // Loading this scene creates a second DataManager, as returning to the play scene would. That
  // copy has to give way, leaving inst and the unsaved money of the first untouched.
  platform::SceneManager::Register("onPlay", [] { MakeDataManager(3); });
  DataManager& first = MakeDataManager(3);
  first.player.money = 50;

  first.CallScene();
  RunFrames(2);

  EXPECT_EQ(platform::SceneManager::activeSceneName(), "onPlay");
  EXPECT_EQ(DataManager::inst, &first);
  EXPECT_EQ(first.player.money, 50);
  EXPECT_EQ(platform::GameObject::Find("DataManager"), &first.gameObject());
}

TEST_F(DataManagerTest, AnUnusableSaveIsMovedAsideWithOneErrorAndNeverOverwritten) {
  const char* bad[] = {
      "{\"money\": 12",  // cut off mid-write
      "",                // empty
      "[1, 2, 3]",       // not an object
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    Relaunch();
    log.entries.clear();
    Returning();
    Write("Load.json", text);

    DataManager& data = MakeDataManager(3);

    EXPECT_EQ(Read("Load.corrupt.json"), text);
    EXPECT_EQ(ErrorsMentioning(""), 1);
    EXPECT_EQ(ErrorsMentioning("Load.json"), 1);
    EXPECT_EQ(ErrorsMentioning("Load.corrupt.json"), 1);
    PlayerData fresh;
    fresh.upgrade_Income = fresh.upgrade_Speed = fresh.upgrade_Count = fresh.catCount = {0, 0, 0};
    EXPECT_EQ(data.player, fresh);
    EXPECT_EQ(Saved(), fresh);
  }
}

TEST_F(DataManagerTest, EachUnusableSaveGetsTheFirstFreeName) {
  Returning();
  Write("Load.json", "first damage");
  Write("Load.corrupt.json", "kept from long ago");
  MakeDataManager(3);
  // The first launch moved the damaged file aside and stored a new record, so Load.json has to be
  // damaged again for the second launch.
  Relaunch();
  Write("Load.json", "second damage");
  MakeDataManager(3);

  EXPECT_EQ(Read("Load.corrupt.json"), "kept from long ago");
  EXPECT_EQ(Read("Load.corrupt-2.json"), "first damage");
  EXPECT_EQ(Read("Load.corrupt-3.json"), "second damage");
  EXPECT_EQ(ErrorsMentioning("Load.corrupt-3.json"), 1);
}

TEST_F(DataManagerTest, AFailedSaveIsReportedOnceUntilASaveSucceeds) {
  testing_support::FaultFiles& faults = Faults();
  // Both ways of writing fail for paths that contain Load.json, as on a full disk, which leaves
  // the save no route to success.
  faults.Inject([](const testing_support::FileCallInfo& c) {
    const bool write =
        c.call == testing_support::FileCall::kWrite || c.call == testing_support::FileCall::kPwrite;
    return write && c.path.find("Load.json") != std::string::npos ? testing_support::Fail(ENOSPC)
                                                                  : testing_support::Fault{};
  });
  DataManager& data = MakeDataManager(3);
  EXPECT_EQ(ErrorsMentioning("Load.json could not be written"), 1);
  data.player.money = 5;
  data.Save_Data();
  data.player.money = 123456;  // a longer record cannot be rewritten in place
  data.Save_Data();
  // Start-up and both later saves failed, yet there is still one error. The record in memory keeps
  // its newest value, ready for the next attempt.
  EXPECT_EQ(ErrorsMentioning("Load.json could not be written"), 1);
  EXPECT_EQ(data.player.money, 123456);

  faults.Inject(nullptr);
  data.Save_Data();
  EXPECT_EQ(Saved().money, 123456);
  // Now only positioned writes fail, while plain writes work. The save must still succeed by its
  // other route, so no new error is logged even though the successful save before it allowed
  // reporting again.
  faults.Inject([](const testing_support::FileCallInfo& c) {
    return c.call == testing_support::FileCall::kPwrite ? testing_support::Fail(EIO)
                                                        : testing_support::Fault{};
  });
  data.player.money = 7;
  data.Save_Data();
  EXPECT_EQ(ErrorsMentioning("Load.json could not be written"), 1);  // replaced through a rename
  EXPECT_EQ(Saved().money, 7);
}

// A save whose stage indexes are in range for the record but past the authored stages is
// clamped with one warning, never set aside: the player keeps the rest of the progress.
TEST_F(DataManagerTest, StagesPastTheAuthoredOnesAreClampedWithOneWarning) {
  Returning();
  PlayerData saved = Progress();
  saved.nowStage = 12;
  saved.unlockCount = 3;
  saved.stageCat.assign(5, CatType{});
  WriteSave(saved);
  DataManager& data = MakeDataManager(3);

  PlayerData expected = saved;
  // Three stages have indexes 0 to 2, so 12 and 3 both drop to 2, and the cat list is cut from
  // five entries to three.
  expected.nowStage = 2;
  expected.unlockCount = 2;
  expected.stageCat.resize(3);
  EXPECT_EQ(data.player, expected);
  EXPECT_EQ(Saved(), expected);
  EXPECT_FALSE(std::filesystem::exists(File("Load.corrupt.json")));
  EXPECT_EQ(ErrorsMentioning(""), 0);
  EXPECT_EQ(WarningsMentioning(""), 1);
  EXPECT_EQ(WarningsMentioning("nowStage 12 to 2, unlockCount 3 to 2, stageCat from 5 entries"), 1);

  // The play field can show fewer stages than the tables hold: the focus moves to the last one
  // it has a box and a camera set-up for.
  data.FitToField(3, 3, 3);
  EXPECT_EQ(data.player.nowStage, 1);
  EXPECT_EQ(Saved().nowStage, 1);
  EXPECT_EQ(WarningsMentioning("nowStage 2 to 1"), 1);
  data.FitToField(3, 3, 3);
  // One warning came from loading and one from the first fit. The second fit with the same sizes
  // finds nothing to change and stays silent.
  EXPECT_EQ(WarningsMentioning(""), 2);
}

// A stage with more extra cats than its box has seats stopped the first grab: the count is
// lowered to the seats there are, with one warning, and the rest of the record stays.
TEST_F(DataManagerTest, ExtraCatsPastTheBoxSeatsAreClampedWithOneWarning) {
  Returning();
  PlayerData saved = Progress();
  saved.catCount.assign(saved.catCount.size(), 1);
  saved.catCount[0] = 3;
  saved.catCount[2] = 7;
  WriteSave(saved);
  DataManager& data = MakeDataManager(static_cast<int>(saved.catCount.size()));
  // Seats are only known here, so loading accepted the counts 3 and 7 without a warning. With
  // three seats the limit is two extra cats: {3, 1, 7} becomes {2, 1, 2}, and one warning lists
  // both changes.
  data.FitToField(static_cast<int>(saved.catCount.size()),
                  static_cast<int>(saved.catCount.size()) + 1, 3);

  PlayerData expected = saved;
  expected.catCount[0] = 2;
  expected.catCount[2] = 2;
  EXPECT_EQ(data.player, expected);
  EXPECT_EQ(Saved(), expected);
  EXPECT_EQ(WarningsMentioning("catCount[0] 3 to 2, catCount[2] 7 to 2"), 1);
  EXPECT_EQ(WarningsMentioning(""), 1);
}

// Negative levels from an older or edited save read as 0 with one warning; the record is kept,
// not set aside, and the rest of the progress stays.
TEST_F(DataManagerTest, NegativeLevelsReadAsZeroWithOneWarning) {
  Returning();
  PlayerData saved = Progress();
  saved.upgrade_Income[1] = -3;
  saved.upgrade_Count[0] = -1;
  saved.catCount[2] = -7;
  WriteSave(saved);
  DataManager& data = MakeDataManager(3);

  PlayerData expected = saved;
  expected.upgrade_Income[1] = 0;
  expected.upgrade_Count[0] = 0;
  expected.catCount[2] = 0;
  EXPECT_EQ(data.player, expected);
  EXPECT_EQ(Saved(), expected);
  EXPECT_FALSE(std::filesystem::exists(File("Load.corrupt.json")));
  EXPECT_EQ(ErrorsMentioning(""), 0);
  // The three repairs from three different lists are joined in one message, so a badly damaged
  // record does not fill the log.
  EXPECT_EQ(WarningsMentioning("upgrade_Income[1] -3 to 0, upgrade_Count[0] -1 to 0, "
                               "catCount[2] -7 to 0"),
            1);
  EXPECT_EQ(WarningsMentioning(""), 1);
}

}  // namespace
